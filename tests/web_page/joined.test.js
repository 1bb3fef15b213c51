// The page script as the build joins it from its modules: one classic
// script that starts the file manager where the shell's page API exists
// and touches nothing elsewhere.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { JSDOM } = require("jsdom");
const { joinPageScript } = require("../../tools/page_script/join.js");
const { documentHtml, settle } = require("./page_fixture.js");

const joined = joinPageScript(path.join(__dirname, "../../web/app"), "main.js");

for (const [where, shell, calls, appHidden] of [
  ["in the shell", true, ["fm_roots"], false],
  ["in a plain browser", false, [], true],
]) {
  test(`the joined script ${where}`, async () => {
    const dom = new JSDOM(documentHtml(), {
      url: "https://localhost/",
      runScripts: "outside-only",
    });
    const sent = [];
    const invoke = (command) => {
      sent.push(command);
      return Promise.reject("offline");
    };
    if (shell) dom.window.__SHELL__ = { core: { invoke } };
    dom.window.eval(joined);
    await settle();
    assert.deepEqual(sent, calls);
    assert.equal(dom.window.document.getElementById("app").hidden, appHidden);
    assert.equal(dom.window.module, undefined, "nothing leaks into the page");
  });
}
