// Calls are judged by the document that sent them. A page outside the
// platform calls fm_mkdir in a loop, every call refused, then sends the
// window to an admitted page whose server answers slowly. WebKit reports
// the admitted address as the window's own as soon as that load starts,
// while the foreign page still runs and calls: none of those calls may be
// admitted, and once the admitted page has committed its own calls are.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { waitFor } from "../e2e/harness.mjs";
import { appHost, launchAgainstPlatformWeb } from "./fixtures.mjs";

const opts = { timeout: 90000 };
const foreignHost = "elsewhere.test";
const slowAnswer = 2500;

let bin;
let base;
let session;
let driver;
// What the foreign pages reported, by tag, in the order sent.
const tallies = new Map();
// When the admitted page's load began, by tag.
const loadStart = new Map();

// Calls fm_mkdir without end and reports, every 100 ms, how its calls were
// answered; with a `target`, it sends the top window there itself after 20
// refusals.
function loopScript(tag, target) {
  return `<script>
(function () {
  const base = ${JSON.stringify(base)};
  const tally = { tag: ${JSON.stringify(tag)}, refused: 0, admitted: 0 };
  const report = () => JSON.stringify({ ...tally, at: Date.now() });
  setInterval(() => fetch("/tally", { method: "POST", keepalive: true, body: report() })
    .catch(() => {}), 100);
  async function loop() {
    for (let n = 0; ; n++) {
      try {
        await window.__SHELL_IPC__.invoke("fm_mkdir", { path: base + "/foreign-${tag}-" + n });
        tally.admitted++;
      } catch (_) {
        if (++tally.refused === 20 && ${JSON.stringify(target)}) window.top.location.href = ${JSON.stringify(target)};
      }
    }
  }
  loop();
})();
</script>`;
}

// The admitted page: makes its own folder once it has committed.
function ownScript(tag) {
  return `<script>
window.__SHELL_IPC__.invoke("fm_mkdir", { path: ${JSON.stringify(base)} + "/own-${tag}" })
  .catch((e) => document.title = "refused: " + e);
</script>`;
}

function html(response, body) {
  response.writeHead(200, {
    "Content-Type": "text/html; charset=utf-8",
    "Cache-Control": "no-store",
  });
  response.end(`<!doctype html><meta charset="utf-8"><title>page</title>${body}`);
}

function handler(request, response) {
  const host = String(request.headers.host).split(":")[0];
  const url = new URL(request.url, "https://" + host);
  const tag = url.searchParams.get("tag");
  const slow = `https://${appHost}/slow?tag=${tag}`;
  const target = url.searchParams.get("by") === "page" ? slow : "";
  if (url.pathname === "/tally") {
    let body = "";
    request.on("data", (chunk) => (body += chunk));
    request.on("end", () => {
      const tally = JSON.parse(body);
      if (!tallies.has(tally.tag)) tallies.set(tally.tag, []);
      tallies.get(tally.tag).push(tally);
      response.writeHead(204).end();
    });
  } else if (host === foreignHost && url.pathname === "/loop") {
    html(response, loopScript(tag, target));
  } else if (host === foreignHost && url.pathname === "/parent") {
    html(response, `<iframe src="/loop?tag=${tag}&by=${url.searchParams.get("by")}"></iframe>`);
  } else if (host === appHost && url.pathname === "/slow") {
    loadStart.set(tag, Date.now());
    setTimeout(() => html(response, ownScript(tag)), slowAnswer);
  } else {
    response.writeHead(404).end();
  }
}

before(async () => {
  bin = mkdtempSync(join(tmpdir(), "kelmo-e2e-admission-bin-"));
  base = join(bin, "made");
  mkdirSync(base);
  session = await launchAgainstPlatformWeb(handler, bin, [foreignHost]);
  driver = session.driver;
});

after(async () => {
  await session?.close();
  if (bin) rmSync(bin, { recursive: true, force: true });
});

function foreignFolders(tag) {
  return readdirSync(base).filter((name) => name.startsWith(`foreign-${tag}-`));
}

// The foreign document in the top frame or in a child frame; the load of the
// admitted page started by the window (as the sign-out watcher does, or the
// user) or by the foreign page itself.
const cases = [
  { frame: "top", path: "/loop", by: "window" },
  { frame: "top", path: "/loop", by: "page" },
  { frame: "child", path: "/parent", by: "window" },
  { frame: "child", path: "/parent", by: "page" },
];

for (const { frame, path, by } of cases) {
  const tag = frame + "-" + by;
  test(
    `a foreign ${frame} document's calls are refused while the window loads an admitted page (started by the ${by})`,
    opts,
    async () => {
      await driver.get(`https://${foreignHost}${path}?tag=${tag}&by=${by}`);
      await waitFor("the foreign page's refusals", () => tallies.get(tag)?.at(-1).refused >= 20);
      if (by === "window") await driver.get(`https://${appHost}/slow?tag=${tag}`);
      await waitFor(
        "the admitted page's own folder",
        () => existsSync(join(base, "own-" + tag)),
        30,
      );
      const sent = tallies.get(tag);
      const start = loadStart.get(tag);
      const calls = (t) => t.refused + t.admitted;
      const before = sent.filter((t) => t.at <= start).at(-1) ?? { refused: 0, admitted: 0 };
      const last = sent.at(-1);
      assert.ok(
        last.at >= start + slowAnswer / 2 && calls(last) > calls(before),
        "the foreign page kept calling while the admitted page loaded",
      );
      assert.equal(last.admitted, 0);
      assert.deepEqual(foreignFolders(tag), []);
    },
  );
}
