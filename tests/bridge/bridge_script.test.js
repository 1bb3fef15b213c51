"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { makePage, settle, waitFor, script, domainSetting, appOrigin } = require("./harness.js");

test("the platform domain comes from the build settings", () => {
  assert.ok(script.includes(`const PLATFORM_DOMAIN = "${domainSetting}"`));
  assert.ok(!script.includes("@KELMO_"), "no setting is left unfilled");
});

test("the script leaves nothing of its own in the page's global scope", () => {
  const page = makePage({ run: false });
  const before = new Set(Object.getOwnPropertyNames(page.window));
  page.run();
  const added = Object.getOwnPropertyNames(page.window).filter((name) => !before.has(name));
  assert.deepEqual(added.sort(), [
    "__KELMO_DESKTOP_BRIDGE_INSTALLED__",
    "__KELMO_DESKTOP__",
    "__KL_SCOPE_GUARD__",
    "__klScopeTarget",
  ]);
});

test("the script never throws into the page, whatever the page globals hold", async () => {
  const boom = () => {
    throw new Error("boom");
  };
  const hostile = [
    (window) => Object.defineProperty(window, "__SHELL__", { get: boom }),
    (window) => (window.__SHELL_IPC__ = { invoke: boom }),
    (window) => (window.__KL_PANEL_URL = { toString: boom }),
    (window) => Object.defineProperty(window, "__KELMO_DESKTOP_BRIDGE_INSTALLED__", { get: boom }),
    (window) => Object.defineProperty(window, "__KL_SCOPE_GUARD__", { get: boom }),
    (window) => (window.requestAnimationFrame = boom),
  ];
  for (const spoil of hostile) {
    for (const url of [`${appOrigin}/app/fendal-desktop`, `${appOrigin}/`]) {
      const errors = [];
      const page = makePage({ url, panelUrl: `${appOrigin}/app/x`, run: false, beforeRun: spoil });
      page.window.addEventListener("error", (event) => errors.push(event.message));
      assert.doesNotThrow(() => page.run(), String(spoil));
      page.send({ type: "kelmo.tts.ping" });
      page.send({ kelmoFendal: 1, op: "installed" });
      await waitFor(() => page.window.document.readyState === "complete", "the load");
      await settle();
      assert.deepEqual(errors, [], String(spoil));
    }
  }
});
