// The page bridge script in the real program: the splash hand-over of the
// main window's page, the speech bridge answering a panel page's messages
// through stand-in which and spd-say programs first on PATH, and the
// launcher guard of a panel window. Pages come from a stand-in platform web
// (see platform_web.mjs).
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { until, waitFor } from "../e2e/harness.mjs";
import {
  answered,
  appHost,
  launchAgainstPlatformWeb,
  openPanelWindow,
  page,
  speechStandIns,
} from "./fixtures.mjs";

const opts = { timeout: 60000 };
let bin;
let readSpeechLog;
let session;
let driver;
let mainWindow;

before(async () => {
  bin = mkdtempSync(join(tmpdir(), "kelmo-e2e-bridge-bin-"));
  readSpeechLog = speechStandIns(bin);
  session = await launchAgainstPlatformWeb((request, response) => {
    const path = request.url.split("?")[0];
    const framed = path.endsWith("/framed");
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    if (path === "/") response.end(page("launcher"));
    else
      response.end(
        page("bridge check", framed ? '<iframe src="/app/bridge-check/c"></iframe>' : ""),
      );
  }, bin);
  driver = session.driver;
  mainWindow = await driver.getWindowHandle();
});

after(async () => {
  await session?.close();
  if (bin) rmSync(bin, { recursive: true, force: true });
});

const isReady = (call) => call.cmd === "kelmo_app_ready";

test("the main window's page reports ready from its top frame, once", opts, async () => {
  await driver.get(`https://${appHost}/app/bridge-check/framed`);
  const calls = await answered(driver, "kelmo_app_ready");
  // The page does not call it itself: this is the bridge's hand-over,
  // admitted on the main window's own page.
  assert.deepEqual(calls.filter(isReady), [
    { cmd: "kelmo_app_ready", args: {}, answer: { ok: null } },
  ]);
  // The child frame loaded before its parent, so its hand-over would have
  // come first; it sends none.
  const child = await driver.executeScript("return window.frames[0].__kelmoCalls");
  assert.ok(Array.isArray(child), "the child frame's recorder ran");
  assert.deepEqual(child.filter(isReady), []);
});

test(
  "a page of the platform's domain reads the program's own assets across origins",
  opts,
  async () => {
    await driver.switchTo().window(mainWindow);
    await driver.get(`https://${appHost}/app/bridge-check`);
    const read = await driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    fetch("app://localhost/index.html").then(
      async (response) => done({ status: response.status, html: (await response.text()).length > 0 }),
      (error) => done({ error: String(error) }),
    );`);
    assert.deepEqual(read, { status: 200, html: true });
  },
);

// Opens a panel window on a page of the app host and switches to it.
async function openPanel(path, label) {
  await driver.switchTo().window(mainWindow);
  await openPanelWindow(driver, `https://${appHost}${path}`, label);
  await until(
    driver,
    "the panel page",
    "return document.title === 'bridge check' && document.readyState === 'complete'",
  );
}

// Posts a message the way a panel does: to its parent, which for the top
// frame of a window is the window itself.
function postToParent(message) {
  return driver.executeScript("window.parent.postMessage(arguments[0], '*')", message);
}

function messagesOf(type) {
  return driver.executeScript(
    "return window.__kelmoMessages.filter((m) => m && m.type === arguments[0])",
    type,
  );
}

// Waits until the current document holds `count` messages of `type`.
function messagesArrive(type, count = 1) {
  return waitFor(count + " " + type, async () => (await messagesOf(type)).length === count);
}

test(
  "a panel page gets a pong and speaks through spd-say; its ready call is refused",
  opts,
  async () => {
    await openPanel("/app/bridge-check", "kelmo-battle-speech");
    await postToParent({ type: "kelmo.tts.ping" });
    await messagesArrive("kelmo.tts.pong");
    await postToParent({ type: "kelmo.tts.ping" });
    await messagesArrive("kelmo.tts.pong", 2);
    // Availability is asked of the shell once per document.
    const calls = await answered(driver, "tts_available");
    assert.deepEqual(
      calls.filter((c) => c.cmd === "tts_available"),
      [{ cmd: "tts_available", args: {}, answer: { ok: true } }],
    );

    // The text is trimmed; the language defaults to Persian, the rate 1.5
    // becomes spd-say's +50. Each speak first stops what is being said.
    await postToParent({ type: "kelmo.tts.speak", text: "  salam donya \n", rate: 1.5 });
    const spoken = "[-C]\n[-r][50][-l][fa][--][salam donya]\n";
    await waitFor("spd-say to speak", () => readSpeechLog() === spoken);
    await postToParent({ type: "kelmo.tts.stop" });
    await waitFor("spd-say to stop", () => readSpeechLog() === spoken + "[-C]\n");

    // The splash hand-over runs in a panel window too; the shell refuses it
    // there and the page carries on.
    const panelCalls = await answered(driver, "kelmo_app_ready");
    assert.deepEqual(panelCalls.filter(isReady), [
      {
        cmd: "kelmo_app_ready",
        args: {},
        answer: { err: "ready: not the application's own page" },
      },
    ]);
  },
);

test("a panel window of the default label is refused speech and gets no pong", opts, async () => {
  await openPanel("/app/bridge-check");
  await postToParent({ type: "kelmo.tts.ping" });
  const calls = await answered(driver, "tts_available");
  assert.deepEqual(
    calls.filter((c) => c.cmd === "tts_available"),
    [
      {
        cmd: "tts_available",
        args: {},
        answer: { err: "Command tts_available not allowed by ACL" },
      },
    ],
  );
  // A pong would be posted as soon as the answer came: a marker posted
  // after it arrives after any pong.
  await postToParent({ type: "e2e.marker" });
  await messagesArrive("e2e.marker");
  assert.deepEqual(await messagesOf("kelmo.tts.pong"), []);
});

test("a panel window sent to the launcher goes back to its start address", opts, async () => {
  await openPanel("/app/bridge-check", "kelmo-battle-guard");
  const start = await driver.executeScript("return window.__KL_PANEL_URL");
  assert.ok(start.startsWith(`https://${appHost}/app/`), start);
  // As an app that forgot its path prefix does.
  await driver.executeScript("location.href = '/'");
  await waitFor("the window to go back", async () => (await driver.getCurrentUrl()) === start);
  await until(driver, "the start page", "return document.title === 'bridge check'");
  // The bounce is counted, so that a start address that itself ends on the
  // launcher cannot bounce forever.
  const record = await driver.executeScript("return sessionStorage.getItem('kelmo.scope.bounce')");
  assert.equal(JSON.parse(record).n, 1);
});
