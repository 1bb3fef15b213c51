"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { makePage, waitFor } = require("./harness.js");

const readyCalls = (page) => page.commands("kelmo_app_ready");
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test("reports the page ready through the internal page bridge, a frame and 120 ms after load", async () => {
  const page = makePage({ run: false });
  let loadedAt = 0;
  page.window.addEventListener("load", () => (loadedAt = Date.now()));
  page.run();
  await waitFor(() => readyCalls(page).length > 0, "kelmo_app_ready");
  const elapsed = Date.now() - loadedAt;
  assert.ok(loadedAt > 0, "the document loaded first");
  assert.ok(elapsed >= 120, `sent ${elapsed} ms after load`);
  assert.deepEqual(readyCalls(page), [
    { via: "ipc", command: "kelmo_app_ready", args: undefined, argCount: 1 },
  ]);
  await pause(200);
  assert.equal(readyCalls(page).length, 1, "once per document");
});

test("a hidden document, which gets no animation frame, is reported after the delay", async () => {
  const page = makePage({
    run: false,
    beforeRun(window) {
      Object.defineProperty(window.document, "visibilityState", { get: () => "hidden" });
      window.requestAnimationFrame = () => 0;
    },
  });
  let loadedAt = 0;
  page.window.addEventListener("load", () => (loadedAt = Date.now()));
  page.run();
  await waitFor(() => readyCalls(page).length === 1, "kelmo_app_ready");
  assert.ok(Date.now() - loadedAt >= 120);
});

test("a document already complete when the script runs is reported too", async () => {
  const page = makePage({ run: false });
  await waitFor(() => page.window.document.readyState === "complete", "the load");
  page.run();
  await waitFor(() => readyCalls(page).length === 1, "kelmo_app_ready");
});

test("a page that opts out, a child frame or a page without the bridge sends nothing", async () => {
  const pages = [
    makePage({
      html: '<!doctype html><html><head><meta name="kelmo-splash" content="manual"></head><body></body></html>',
    }),
    makePage({ beforeRun: (window) => (window._top = {}) }),
    makePage({ ipc: false }),
  ];
  await pause(400);
  for (const page of pages) assert.deepEqual(readyCalls(page), []);

  // Only the exact opt-out counts.
  const other = makePage({
    html: '<!doctype html><html><head><meta name="kelmo-splash" content="auto"></head><body></body></html>',
  });
  await waitFor(() => readyCalls(other).length === 1, "kelmo_app_ready despite another content");
});

test("a refused report stays inside the bridge", async () => {
  const unhandled = [];
  const onUnhandled = (reason) => unhandled.push(reason);
  process.on("unhandledRejection", onUnhandled);
  try {
    let asked = "";
    makePage({
      beforeRun(window) {
        window.__SHELL_IPC__.invoke = (command) => {
          asked = command;
          return Promise.reject("ready: not the application's own page");
        };
      },
    });
    await waitFor(() => asked === "kelmo_app_ready", "the refused report");
    await pause(50);
    assert.deepEqual(unhandled, []);
  } finally {
    process.off("unhandledRejection", onUnhandled);
  }
});
