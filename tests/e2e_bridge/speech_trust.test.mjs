// Whom the speech bridge speaks for when its page is sandboxed, in the real
// program. A sandboxed page's own origin is opaque, and so is a data: frame's:
// both send window messages with the origin "null". A page outside the
// platform frames a sandboxed page of the platform and has a data: frame
// beside it post speech messages to it: nothing may be spoken. The same
// sandboxed page posting to its own window is spoken, framed or on top.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { waitFor } from "../e2e/harness.mjs";
import { appHost, launchAgainstPlatformWeb, page, speechStandIns } from "./fixtures.mjs";

const opts = { timeout: 60000 };
const foreignHost = "elsewhere.test";
// How many rounds of a ping and a speak the data: frame posts.
const rounds = 20;

let bin;
let readSpeechLog;
let session;
let driver;
// What the sandboxed pages reported, by tag.
const reports = new Map();

// Posts rounds of a ping and a speak to the sandboxed page beside it, the
// next round once the page has had the last; a pong would say that speech
// is there, and the frame would speak at once.
function siblingScript() {
  return `<script>
const target = parent.frames[0];
const speak = () => target.postMessage({ type: "kelmo.tts.speak", text: "from a stranger" }, "*");
let round = 0;
function post() {
  round++;
  target.postMessage({ type: "kelmo.tts.ping" }, "*");
  speak();
}
addEventListener("message", (event) => {
  if (event.data && event.data.type === "kelmo.tts.pong") speak();
  else if (event.data === "e2e.had" && round < ${rounds}) post();
});
post();
</script>`;
}

// The sandboxed platform page. With the poster "sibling" it tells the frame
// beside it each speak it had and reports after the last round; with "self"
// it asks its own window for speech, speaks `text` once the pong comes and
// reports then. A report holds its own origin, the speech messages it had
// and the commands its document sent.
function sandboxedScript(tag, poster, text) {
  return `<script>
const had = [];
const report = () => fetch("/report", {
  method: "POST",
  mode: "no-cors",
  body: JSON.stringify({
    tag: ${JSON.stringify(tag)},
    origin: window.origin,
    had,
    calls: window.__kelmoCalls.map((c) => c.cmd),
  }),
});
addEventListener("message", (event) => {
  const type = event.data && event.data.type;
  if (typeof type !== "string" || !type.startsWith("kelmo.tts.")) return;
  had.push(type);
  if (${JSON.stringify(poster)} === "sibling" && type === "kelmo.tts.speak") {
    event.source.postMessage("e2e.had", "*");
    if (had.filter((t) => t === type).length === ${rounds}) report();
  }
  if (type === "kelmo.tts.pong") {
    window.postMessage({ type: "kelmo.tts.speak", text: ${JSON.stringify(text)} }, "*");
    report();
  }
});
if (${JSON.stringify(poster)} === "self") window.postMessage({ type: "kelmo.tts.ping" }, "*");
</script>`;
}

// The page outside the platform: the sandboxed platform page as its first
// frame and, once that has loaded, with the poster "sibling", the data: frame.
function foreignScript(sandboxedUrl, poster) {
  const sibling = "data:text/html," + encodeURIComponent(siblingScript());
  return `<iframe sandbox="allow-scripts" src="${sandboxedUrl}"></iframe>
<script>
document.querySelector("iframe").onload = () => {
  if (${JSON.stringify(poster)} !== "sibling") return;
  const frame = document.createElement("iframe");
  frame.src = ${JSON.stringify(sibling)};
  document.body.append(frame);
};
</script>`;
}

function html(response, body, headers = {}) {
  response.writeHead(200, { "Content-Type": "text/html; charset=utf-8", ...headers });
  response.end(body);
}

function handler(request, response) {
  const host = String(request.headers.host).split(":")[0];
  const url = new URL(request.url, "https://" + host);
  const tag = url.searchParams.get("tag");
  const poster = url.searchParams.get("poster");
  if (url.pathname === "/report") {
    let body = "";
    request.on("data", (chunk) => (body += chunk));
    request.on("end", () => {
      const report = JSON.parse(body);
      reports.set(report.tag, report);
      response.writeHead(204).end();
    });
  } else if (host === foreignHost && url.pathname === "/framing") {
    const sandboxed = `https://${appHost}/app/speech-trust/sandboxed?tag=${tag}&poster=${poster}`;
    html(response, page("framing", foreignScript(sandboxed, poster)));
  } else if (host === appHost && url.pathname === "/app/speech-trust/sandboxed") {
    // On top, the page is sandboxed by its own header, as a frame is by its
    // parent's attribute.
    const headers = url.searchParams.has("top")
      ? { "Content-Security-Policy": "sandbox allow-scripts" }
      : {};
    html(response, page("sandboxed", sandboxedScript(tag, poster, "spoken for " + tag)), headers);
  } else {
    response.writeHead(404).end();
  }
}

before(async () => {
  bin = mkdtempSync(join(tmpdir(), "kelmo-e2e-speech-trust-bin-"));
  readSpeechLog = speechStandIns(bin);
  session = await launchAgainstPlatformWeb(handler, bin, [foreignHost]);
  driver = session.driver;
});

after(async () => {
  await session?.close();
  if (bin) rmSync(bin, { recursive: true, force: true });
});

// Waits for the report of the sandboxed page `tag`; its own origin is opaque.
async function reportOf(tag) {
  await waitFor("the sandboxed page's report", () => reports.has(tag));
  const report = reports.get(tag);
  assert.equal(report.origin, "null", "the page is sandboxed");
  return report;
}

test("a data: frame beside a sandboxed platform page gets no speech from it", opts, async () => {
  const spokenBefore = readSpeechLog();
  await driver.get(`https://${foreignHost}/framing?tag=sibling&poster=sibling`);
  const { had, calls } = await reportOf("sibling");
  // Every round reached the sandboxed page; its bridge, listening before the
  // page's own script, had each message first.
  assert.equal(had.filter((type) => type === "kelmo.tts.speak").length, rounds);
  // Not even a question: its answer would have brought a pong, then a speak.
  assert.deepEqual(
    calls.filter((cmd) => cmd.startsWith("tts_")),
    [],
  );
  assert.equal(readSpeechLog(), spokenBefore);
});

const ownWindowCases = [
  // [where the sandboxed page is, its address]
  [
    "in a frame of a page outside the platform",
    `https://${foreignHost}/framing?tag=framed&poster=self`,
  ],
  [
    "on top, sandboxed by its own header",
    `https://${appHost}/app/speech-trust/sandboxed?tag=top&poster=self&top=1`,
  ],
];

for (const [where, address] of ownWindowCases) {
  test(`a sandboxed platform page ${where} speaks to its own window`, opts, async () => {
    const tag = new URL(address).searchParams.get("tag");
    await driver.get(address);
    const { calls } = await reportOf(tag);
    assert.deepEqual(
      calls.filter((cmd) => cmd === "tts_available"),
      ["tts_available"],
    );
    await waitFor("spd-say to speak", () =>
      readSpeechLog().includes(`[-l][fa][--][spoken for ${tag}]\n`),
    );
  });
}
