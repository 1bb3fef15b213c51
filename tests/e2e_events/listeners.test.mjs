// Events reach only the documents that listen for them through the page
// API: an update's progress goes to the admitted page that listens, never
// to a foreign page in another window; an admitted page that never listens
// hears nothing, and an event whose every listener a page has removed no
// longer reaches it. Nothing here belongs to one app: every build holds it.
import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { until } from "../e2e/harness.mjs";
import { appHost, openPanelWindow } from "../e2e_bridge/fixtures.mjs";
import {
  admittedPage,
  assertHeardNothing,
  closeWindow,
  eavesdropperPage,
  foreignHost,
  launchWithEvents,
  roundTrip,
  secret,
} from "./pages.mjs";

const opts = { timeout: 120000 };
const progressEvent = "kelmo://update-progress";
const page = `https://${appHost}/app/e2e-events/page`;
// Three whole chunks and a short one.
const chunkBytes = 48 * 1024;
const update = randomBytes(3 * chunkBytes + 1000);

let session;
let driver;
let mainWindow;

// Every "__shell:event" the page world of an admitted page sees, as it
// sees it, from the top of its head on: window.__domEvents.
const domRecorder = `
  window.__domEvents = [];
  addEventListener("__shell:event", (event) => {
    let message;
    try {
      message = JSON.parse(event.detail);
    } catch {
      message = { unreadable: String(event.detail) };
    }
    window.__domEvents.push(message);
  }, true);`;

function route(host, url) {
  if (host === appHost && url.pathname === "/app/e2e-events/page")
    return admittedPage("__page", {}, domRecorder);
  if (host === appHost && url.pathname === "/app/e2e-events/update.deb") return update;
  if (host === foreignHost && url.pathname === "/eavesdrop")
    return eavesdropperPage({ listen: url.searchParams.get("listen") });
}

before(async () => {
  session = await launchWithEvents(route);
  driver = session.driver;
  mainWindow = await driver.getWindowHandle();
});

after(async () => {
  await session?.close();
});

// Opens a panel window of `label` on the admitted page from the main
// window, switched to, and closes it after test `t`; answers its handle.
async function openWindow(t, label) {
  await driver.switchTo().window(mainWindow);
  await driver.get(page);
  const handle = await openPanelWindow(driver, page, label);
  t.after(() => closeWindow(driver, handle, page, mainWindow));
  await until(driver, "the admitted page", "return document.readyState === 'complete'");
  return handle;
}

// Runs `body` (the text of an async function's body) in the current
// document and answers what it returns, or { error }.
function run(body, ...args) {
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
       .then(done, (error) => done({ error: String(error) }));`,
    ...args,
  );
}

test(
  "an update's progress reaches the admitted page that listens, never a foreign page in another window",
  opts,
  async (t) => {
    // The eavesdropper's window has a label that is granted commands: only
    // its page's origin keeps it out.
    const foreignWindow = await openWindow(t, "private-e2e-foreign");
    await driver.get(
      `https://${foreignHost}/eavesdrop?listen=${encodeURIComponent(progressEvent)}`,
    );
    await until(
      driver,
      "the listen call's end",
      "return window.__eavesdropped.listen !== 'pending'",
    );

    await driver.switchTo().window(mainWindow);
    const download = await run(
      `const [event, chunkBytes] = args;
       window.__progress = [];
       await window.__SHELL__.event.listen(event, (e) => window.__progress.push(e.payload));
       const response = await fetch("/app/e2e-events/update.deb");
       const bytes = new Uint8Array(await response.arrayBuffer());
       const invoke = window.__SHELL__.core.invoke;
       const path = await invoke("kelmo_update_begin", { filename: "e2e-update.deb", total: bytes.length });
       const received = [];
       for (let at = 0; at < bytes.length; at += chunkBytes) {
         let text = "";
         for (const byte of bytes.subarray(at, at + chunkBytes)) text += String.fromCharCode(byte);
         received.push(await invoke("kelmo_update_chunk", { data: btoa(text) }));
       }
       return { path, received };`,
      progressEvent,
      chunkBytes,
    );
    const total = update.length;
    const sizes = [1, 2, 3].map((n) => n * chunkBytes).concat(total);
    assert.deepEqual(download.received, sizes, JSON.stringify(download));
    const file = join(session.tmp, "kelmo-update", "e2e-update.deb");
    assert.equal(download.path, file);
    assert.ok(readFileSync(file).equals(update), "the update's file holds what was fetched");
    // The page that listens hears every chunk's progress, in order.
    const progress = await until(
      driver,
      "the progress of every chunk",
      "const p = window.__progress; return p.length >= arguments[0] ? p : null;",
      sizes.length,
    );
    assert.deepEqual(
      progress,
      sizes.map((received) => ({
        received,
        total,
        percent: Math.round((received / total) * 100),
      })),
    );

    await driver.switchTo().window(foreignWindow);
    await roundTrip(driver);
    assertHeardNothing(await driver.executeScript("return window.__eavesdropped"));
  },
);

test(
  "an admitted page hears only the events it listens for; a removed listener hears no more, the one beside it does",
  opts,
  async (t) => {
    // The main window's page never listens; the other window's page listens
    // for e2e-ping twice and for e2e-solo once, and emits both.
    await openWindow(t, "private-e2e-listener");
    // Each event as the page world saw it.
    const pageWorld = () =>
      driver.executeScript(
        "return window.__domEvents.map((m) => m.event + ' ' + (m.payload && m.payload.n))",
      );
    assert.equal(
      await run(`window.__heard = { first: [], second: [], solo: [] };
        const listen = (event, into) =>
          window.__SHELL__.event.listen(event, (e) => window.__heard[into].push(e.payload.n));
        window.__stop = {
          first: await listen("e2e-ping", "first"),
          second: await listen("e2e-ping", "second"),
          solo: await listen("e2e-solo", "solo"),
        };
        return "listening";`),
      "listening",
    );
    const emit = (from, to) =>
      run(
        `const [from, to, secret] = args;
         for (let n = from; n <= to; n++)
           for (const event of ["e2e-ping", "e2e-solo"])
             await window.__SHELL__.event.emit(event, { n, secret });`,
        from,
        to,
        secret,
      );
    const heard = (wanted) =>
      until(
        driver,
        "the listeners to hear " + JSON.stringify(wanted),
        `const heard = window.__heard, wanted = arguments[0];
         return Object.keys(wanted).every((k) => heard[k].length >= wanted[k]) ? heard : null;`,
        wanted,
      );
    await emit(1, 1);
    await heard({ first: 1, second: 1, solo: 1 });
    await run("await window.__stop.first(); await window.__stop.solo();");
    await emit(2, 5);
    await heard({ second: 5 });
    await roundTrip(driver);
    assert.deepEqual(await heard({}), { first: [1], second: [1, 2, 3, 4, 5], solo: [1] });
    // Not even the page world sees e2e-solo once its only listener is gone,
    // nor anything at all on the page that never listened.
    const solos = (await pageWorld()).filter((seen) => seen.startsWith("e2e-solo"));
    await driver.switchTo().window(mainWindow);
    await roundTrip(driver);
    assert.deepEqual(
      { listening: solos, neverListening: await pageWorld() },
      { listening: ["e2e-solo 1"], neverListening: [] },
    );
  },
);
