// The app-store install bridge in the real program: the store page of the
// stand-in platform web asks for installs; the bridge downloads the
// installer, hands it to the shell in chunks and has it installed through
// a stand-in cmd first on PATH, which records its arguments and the file it
// was handed and exits with the code the test chose.
import assert from "node:assert/strict";
import { createHash, randomBytes } from "node:crypto";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  renameSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { until, waitFor } from "../e2e/harness.mjs";
import {
  appHost,
  defaultApplication,
  domain,
  launchAgainstPlatformWeb,
  page,
  standIn,
} from "./fixtures.mjs";

const opts = { timeout: 90000 };
const MiB = 1024 * 1024;
// Not a whole number of chunks, so the last one is short.
const installer = randomBytes(5 * MiB + 1000);
const storePath = "/app/fendal-desktop";

let bin;
let runs;
let session;
let driver;
let fendalFolder;
// Slow downloads under way, ended when the test ends.
const held = new Set();
const aborted = [];

function sha256(bytes) {
  return createHash("sha256").update(bytes).digest("hex");
}

// Downloads allow the store page's origin with its credentials, as the
// platform's download hosts do.
function downloadHeaders(request, length) {
  return {
    "Content-Type": "application/octet-stream",
    "Content-Length": String(length),
    "Access-Control-Allow-Origin": request.headers.origin || "*",
    "Access-Control-Allow-Credentials": "true",
    "Access-Control-Expose-Headers": "Content-Length",
  };
}

async function sendInPieces(response, bytes) {
  for (let at = 0; at < bytes.length; at += 64 * 1024) {
    if (!response.write(bytes.subarray(at, at + 64 * 1024))) {
      await new Promise((resolve) => response.once("drain", resolve));
    }
  }
}

// Whether the shell's download folder holds a file of at least `size` bytes.
function shellHolds(size) {
  try {
    return readdirSync(fendalFolder).some(
      (name) => statSync(join(fendalFolder, name)).size >= size,
    );
  } catch {
    return false;
  }
}

function serve(request, response) {
  const path = request.url.split("?")[0];
  if (path === storePath) {
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.end(page("store"));
  } else if (path.startsWith("/files/")) {
    response.writeHead(200, downloadHeaders(request, installer.length));
    sendInPieces(response, installer).then(() => response.end());
  } else if (path.startsWith("/paced/")) {
    // The rest only once the shell holds a first chunk: the download reaches
    // the shell while it runs, not in one piece at its end.
    response.writeHead(200, downloadHeaders(request, installer.length));
    const first = 3 * MiB;
    sendInPieces(response, installer.subarray(0, first))
      .then(() => waitFor("the shell to hold a first chunk", () => shellHolds(2 * MiB)))
      .then(() => sendInPieces(response, installer.subarray(first)))
      .then(
        () => response.end(),
        () => response.destroy(),
      );
  } else if (path.startsWith("/empty/")) {
    response.writeHead(200, downloadHeaders(request, 0));
    response.end();
  } else if (path.startsWith("/slow/")) {
    // A first megabyte, then nothing until the page gives up.
    response.writeHead(200, downloadHeaders(request, installer.length));
    response.write(installer.subarray(0, MiB));
    held.add(response);
    response.on("close", () => {
      held.delete(response);
      aborted.push(path);
    });
  } else {
    response.writeHead(404, { "Access-Control-Allow-Origin": request.headers.origin || "*" });
    response.end();
  }
}

before(async () => {
  bin = mkdtempSync(join(tmpdir(), "kelmo-e2e-store-bin-"));
  runs = join(bin, "runs");
  mkdirSync(runs);
  writeFileSync(join(bin, "exit-code"), "0");
  standIn(
    bin,
    "cmd",
    `run=$(mktemp -d '${runs}/run.XXXXXX')\n` +
      `for a in "$@"; do printf '%s\\n' "$a" >> "$run/args"; [ -f "$a" ] && cp "$a" "$run/installer"; done\n` +
      `exit "$(cat '${bin}/exit-code')"\n`,
  );
  session = await launchAgainstPlatformWeb(serve, bin);
  driver = session.driver;
  fendalFolder = join(session.tmp, "kelmo-fendal");
  await driver.get(`https://${appHost}${storePath}`);
  await until(
    driver,
    "the store page",
    "return document.title === 'store' && !!window.__kelmoMessages",
  );
  // The bridge's own greeting may come before the page listens, so the
  // page greets it as the store page does, and gets the answer.
  await post({ op: "hello" });
  await until(
    driver,
    "the bridge's hello",
    "return window.__kelmoMessages.some((m) => m && m.kelmoFendalReply === 1 && m.op === 'hello' && m.ok)",
  );
});

after(async () => {
  for (const response of held) response.destroy();
  await session?.close();
  if (bin) rmSync(bin, { recursive: true, force: true });
});

// Each run of the stand-in cmd: its arguments and the bytes it was handed.
function cmdRuns() {
  return readdirSync(runs)
    .sort()
    .map((name) => {
      const folder = join(runs, name);
      const args = readFileSync(join(folder, "args"), "utf8").split("\n").slice(0, -1);
      const copy = join(folder, "installer");
      return { args, handed: existsSync(copy) ? sha256(readFileSync(copy)) : null };
    });
}

function clearRuns() {
  rmSync(runs, { recursive: true, force: true });
  mkdirSync(runs);
}

// Posts a store message on the page's own window, as the store page does.
function post(message) {
  return driver.executeScript("window.postMessage(arguments[0], window.origin)", {
    kelmoFendal: 1,
    ...message,
  });
}

// The replies for `key` once one of them is a final state.
function finalReplies(key) {
  return until(
    driver,
    "the final state of " + key,
    `const final = ["installed", "failed", "cancelled"];
     const mine = window.__kelmoMessages.filter(
       (m) => m && m.kelmoFendalReply === 1 && m.key === arguments[0]);
     return mine.some((m) => m.op === "state" && final.includes(m.state)) ? mine : null;`,
    key,
  );
}

// Starts an install and waits for its final state. Answers the replies the
// page got for that key and the commands the bridge sent meanwhile.
async function install(message, whileRunning = async () => {}) {
  clearRuns();
  const firstCall = await driver.executeScript("return window.__kelmoCalls.length");
  await post({ op: "install", ...message });
  await whileRunning();
  const replies = await finalReplies(message.key);
  const calls = await driver.executeScript(
    "return window.__kelmoCalls.slice(arguments[0])",
    firstCall,
  );
  const states = replies
    .filter((m) => m.op === "state")
    .map(({ state, reason, path }) => ({ state, reason, path }));
  return { replies, states, calls, progress: replies.filter((m) => m.op === "progress") };
}

const named = (calls, cmd) => calls.filter((c) => c.cmd === cmd);

test(
  "an installer downloads in chunks, is handed to cmd, and its file is deleted",
  opts,
  async () => {
    writeFileSync(join(bin, "exit-code"), "0");
    const { states, calls, progress } = await install({
      key: "kelmo-note",
      url: "/paced/KelmoNote%20Setup%201.2.exe?v=3",
      size: installer.length,
      kind: "exe",
    });
    assert.deepEqual(states, [
      { state: "downloading", reason: undefined, path: undefined },
      { state: "verifying", reason: undefined, path: undefined },
      { state: "installing", reason: undefined, path: undefined },
      { state: "installed", reason: undefined, path: "" },
    ]);
    assert.deepEqual(progress.at(-1), {
      kelmoFendalReply: 1,
      op: "progress",
      key: "kelmo-note",
      received: installer.length,
      total: installer.length,
      rate: 0,
    });

    // The name is the address's last segment, percent-decoded; the shell
    // keeps only its safe characters.
    const [begin] = named(calls, "kelmo_fendal_begin");
    assert.deepEqual(begin.args, { filename: "KelmoNote Setup 1.2.exe", total: installer.length });
    const file = join(fendalFolder, "KelmoNoteSetup1.2.exe");
    assert.equal(begin.answer.ok, file);
    // Chunks of at least 2 MiB, only the last one smaller, all of it in order.
    const sizes = named(calls, "kelmo_fendal_chunk").map((c) => c.args.data);
    assert.ok(sizes.length >= 2, JSON.stringify(sizes));
    for (const size of sizes.slice(0, -1)) assert.ok(size >= 2 * MiB, JSON.stringify(sizes));
    assert.equal(
      sizes.reduce((a, b) => a + b, 0),
      installer.length,
    );
    assert.deepEqual(named(calls, "kelmo_fendal_install"), [
      { cmd: "kelmo_fendal_install", args: { kind: "exe" }, answer: { ok: { exit: 0 } } },
    ]);
    assert.deepEqual(named(calls, "kelmo_fendal_cancel"), []);

    assert.deepEqual(cmdRuns(), [
      { args: ["/C", "start", "", "/wait", file, "/S"], handed: sha256(installer) },
    ]);
    assert.equal(existsSync(file), false, "the installer is deleted after its run");
  },
);

// A POSIX exit status keeps only the low 8 bits: msiexec's 1603 (fatal
// error during installation) would arrive as 67, so the stand-in exits 67.
test(
  "an installer that exits with an error fails the install, and its file is deleted",
  opts,
  async () => {
    writeFileSync(join(bin, "exit-code"), "67");
    // From another host of the platform, without a catalogue size.
    const { states, calls, progress } = await install({
      key: "kelmo-sheet",
      url: `https://dl.${domain}/files/kelmo-sheet.msi`,
    });
    assert.deepEqual(
      states.map((s) => s.state),
      ["downloading", "verifying", "installing", "failed"],
    );
    assert.equal(states.at(-1).reason, "installer exit 67");
    assert.equal(progress.at(-1).received, installer.length);
    assert.deepEqual(named(calls, "kelmo_fendal_begin")[0].args, {
      filename: "kelmo-sheet.msi",
      total: installer.length,
    });
    assert.deepEqual(named(calls, "kelmo_fendal_install")[0].args, { kind: null });
    // The shell removed the file itself: no cancel follows an installer's failure.
    assert.deepEqual(named(calls, "kelmo_fendal_cancel"), []);

    const file = join(fendalFolder, "kelmo-sheet.msi");
    assert.deepEqual(cmdRuns(), [
      {
        args: ["/C", "start", "", "/wait", "msiexec", "/i", file, "/qn"],
        handed: sha256(installer),
      },
    ]);
    assert.equal(existsSync(file), false, "the installer is deleted after its run");
  },
);

test("a cancel during the download stops it and drops the shell's file", opts, async () => {
  const file = join(fendalFolder, "kelmo-paint.exe");
  const { states, calls } = await install(
    { key: "kelmo-paint", url: "/slow/kelmo-paint.exe", size: installer.length },
    async () => {
      // Cancel once the shell holds the download.
      await waitFor("the shell's download file", () => existsSync(file));
      await post({ op: "cancel", key: "kelmo-paint" });
    },
  );
  assert.deepEqual(
    states.map((s) => s.state),
    ["downloading", "cancelled"],
  );
  assert.ok(states[1].reason, "the cancel gives a reason");
  assert.deepEqual(
    named(calls, "kelmo_fendal_cancel").map((c) => c.answer),
    [{ ok: null }],
  );
  assert.deepEqual(named(calls, "kelmo_fendal_install"), []);
  assert.deepEqual(cmdRuns(), []);
  assert.equal(existsSync(file), false, "the cancelled download is deleted");
  await waitFor("the server to see the download end", () =>
    aborted.includes("/slow/kelmo-paint.exe"),
  );
});

test("a second install waits for the first, dropped before the second begins", opts, async () => {
  writeFileSync(join(bin, "exit-code"), "0");
  const first = join(fendalFolder, "kelmo-draw.exe");
  const second = join(fendalFolder, "kelmo-chat.exe");
  const firstCall = await driver.executeScript("return window.__kelmoCalls.length");
  const { states } = await install({ key: "kelmo-draw", url: "/slow/kelmo-draw.exe" }, async () => {
    await waitFor("the first download's file", () => existsSync(first));
    // Queued behind the first, then the first is cancelled.
    await post({ op: "install", key: "kelmo-chat", url: "/files/kelmo-chat.exe" });
    await post({ op: "cancel", key: "kelmo-draw" });
  });
  assert.deepEqual(
    states.map((s) => s.state),
    ["downloading", "cancelled"],
  );
  const replies = await finalReplies("kelmo-chat");
  assert.deepEqual(
    replies.filter((m) => m.op === "state").map((m) => m.state),
    ["downloading", "verifying", "installing", "installed"],
  );
  // The shell saw one download at a time: the first dropped, then the second.
  const commands = await driver.executeScript(
    `return window.__kelmoCalls.slice(arguments[0]).map((c) => c.cmd)
       .filter((c) => c !== "kelmo_fendal_chunk");`,
    firstCall,
  );
  assert.deepEqual(commands, [
    "kelmo_fendal_begin",
    "kelmo_fendal_cancel",
    "kelmo_fendal_begin",
    "kelmo_fendal_install",
  ]);
  assert.deepEqual(cmdRuns(), [
    { args: ["/C", "start", "", "/wait", second, "/S"], handed: sha256(installer) },
  ]);
  assert.equal(existsSync(first), false);
  assert.equal(existsSync(second), false);
});

test("without a cmd to run it, the install fails with the system's text", opts, async () => {
  const standInCmd = join(bin, "cmd");
  const hidden = join(bin, "cmd.hidden");
  renameSync(standInCmd, hidden);
  try {
    const { states, calls } = await install({ key: "kelmo-mail", url: "/files/kelmo-mail.exe" });
    assert.deepEqual(
      states.map((s) => s.state),
      ["downloading", "verifying", "installing", "failed"],
    );
    // The system's text for a program that is not there, in the user's language.
    assert.match(states.at(-1).reason, / \(os error 2\)$/);
    assert.deepEqual(named(calls, "kelmo_fendal_install")[0].answer, { err: states.at(-1).reason });
  } finally {
    renameSync(hidden, standInCmd);
  }
});

test("installs that the bridge or the shell refuse never reach cmd", opts, async () => {
  const cases = [
    ...[
      `http://dl.${domain}/x.exe`,
      `https://dl.${domain}:8443/x.exe`,
      `https://u@dl.${domain}/x.exe`,
    ].map((url) => ({ url, states: ["failed"], reason: "not a Kelmo address", commands: [] })),
    {
      url: "/missing/x.exe",
      states: ["downloading", "failed"],
      reason: "download 404",
      commands: ["kelmo_fendal_cancel"],
    },
    // Nothing to install: the shell refuses, and its text is the reason.
    {
      url: "/empty/x.exe",
      states: ["downloading", "verifying", "installing", "failed"],
      reason: "incomplete download",
      commands: ["kelmo_fendal_begin", "kelmo_fendal_install", "kelmo_fendal_cancel"],
    },
  ];
  for (const [index, entry] of cases.entries()) {
    const { states, calls } = await install({ key: "refused-" + index, url: entry.url });
    assert.deepEqual(
      states.map((s) => s.state),
      entry.states,
      entry.url,
    );
    assert.equal(states.at(-1).reason, entry.reason, entry.url);
    assert.deepEqual(
      calls.map((c) => c.cmd),
      entry.commands,
      entry.url,
    );
    assert.deepEqual(cmdRuns(), [], entry.url);
  }
});

// Waits for the store reply `op` that echoes `id`.
function replyTo(op, id) {
  return until(
    driver,
    "the " + op + " reply " + id,
    `return window.__kelmoMessages.find(
       (m) => m && m.kelmoFendalReply === 1 && m.op === arguments[0] && m.id === arguments[1]);`,
    op,
    id,
  );
}

test("the store page lists the installed programs and launches one", opts, async () => {
  // An installed program's folder, with its uninstaller first by name.
  const folder = join(bin, "Kelmo Note");
  mkdirSync(folder);
  writeFileSync(join(folder, "unins000.exe"), "");
  writeFileSync(join(folder, "KelmoNote.exe"), "MZ\x90\x00");
  // PowerShell writes one object, not an array, after a byte-order mark;
  // without an install location the icon's folder stands in.
  const entry = {
    key: "KelmoNote",
    name: "Kelmo Note",
    version: "1.2",
    location: "",
    icon: `"${folder}/KelmoNote.exe",0`,
  };
  writeFileSync(join(bin, "installed.json"), "\uFEFF" + JSON.stringify(entry) + "\r\n");
  standIn(bin, "powershell", `cat '${join(bin, "installed.json")}'\n`);
  // The program is opened with the default application of its type.
  const launched = join(bin, "opened.log");
  standIn(bin, "opener", `printf '%s\\n' "$@" >> '${launched}'\n`);
  defaultApplication(session.env, bin, "opener", [
    "application/x-ms-dos-executable",
    "application/x-msdownload",
  ]);

  await post({ op: "installed", id: 7 });
  const listing = await replyTo("installed", 7);
  assert.deepEqual(listing.apps, [{ ...entry, location: folder }]);

  await post({ op: "launch", id: 8, path: listing.apps[0].location });
  assert.deepEqual(await replyTo("launched", 8), { kelmoFendalReply: 1, op: "launched", id: 8 });
  const started = join(folder, "KelmoNote.exe") + "\n";
  await waitFor(
    "the program's default application to start with it",
    () => existsSync(launched) && readFileSync(launched, "utf8") === started,
  );

  await post({ op: "launch", id: 9, path: "/etc" });
  assert.equal((await replyTo("launched", 9)).error, "not a Kelmo program");
});
