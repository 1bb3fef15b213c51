import { test } from "node:test";
import assert from "node:assert/strict";
import { JSDOM } from "jsdom";
import { assetText } from "./pages.mjs";

const commands = [
  "fm_roots",
  "fm_list",
  "fm_copy",
  "fm_move",
  "fm_rename",
  "fm_mkdir",
  "fm_new_file",
  "fm_trash",
  "fm_props",
  "fm_preview",
  "fm_search",
  "fm_open",
  "fm_share",
];

// Runs the shim in a window whose Capacitor plugin answers every command
// with what it was called with, except the ones given.
function shimOver(overrides = {}) {
  const dom = new JSDOM("<!doctype html><body></body>", { runScripts: "outside-only" });
  const calls = [];
  const plugin = {};
  for (const name of commands) {
    plugin[name] =
      overrides[name] ??
      (async (args) => {
        calls.push([name, args]);
        return { answered: name, args };
      });
  }
  dom.window.Capacitor = { Plugins: { FileManager: plugin } };
  dom.window.eval(assetText("capacitor-bridge.js"));
  return { ipc: dom.window.__SHELL_IPC__, calls };
}

test("the shim maps each of the thirteen commands to the plugin method of its name", async () => {
  const { ipc, calls } = shimOver();
  for (const name of commands) {
    const args = { path: "/x/" + name };
    assert.deepEqual(await ipc.invoke(name, args), { answered: name, args });
  }
  assert.deepEqual(
    calls.map(([name]) => name),
    commands,
  );
});

test("the shim rejects any other command by name", async () => {
  const { ipc, calls } = shimOver();
  for (const name of ["pty_spawn", "fm_props_x", "", "kelmo_app_ready"]) {
    await assert.rejects(ipc.invoke(name, {}), (e) => e.message === "Unknown command: " + name);
  }
  assert.equal(calls.length, 0);
});

// The shim's errors come from the page's realm, not node's.
const isError = (e) => Object.prototype.toString.call(e) === "[object Error]";

test("the shim rejects a plugin failure with its message, or its text", async () => {
  const { ipc } = shimOver({
    fm_open: async () => {
      throw { message: "no app for this file" };
    },
    fm_trash: async () => {
      throw "busy";
    },
    fm_list: () => {
      throw new Error("thrown at once");
    },
  });
  await assert.rejects(
    ipc.invoke("fm_open", {}),
    (e) => isError(e) && e.message === "no app for this file",
  );
  await assert.rejects(ipc.invoke("fm_trash", {}), (e) => isError(e) && e.message === "busy");
  await assert.rejects(ipc.invoke("fm_list", {}), (e) => e.message === "thrown at once");
});
