// Test pages for the page bridge script: a jsdom document with fakes of what
// a shell window gives its pages (the two framework globals, the window's
// message channel, navigation, fetch), and the script run in it exactly as
// the C++ side embeds it.
"use strict";

const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { JSDOM } = require("jsdom");

const printer = process.env.KELMO_BRIDGE_PRINTER;
if (!printer) {
  throw new Error("KELMO_BRIDGE_PRINTER must name the print_bridge_script program (CTest sets it)");
}
const script = execFileSync(printer, { encoding: "utf8" });
// The build setting as written, and the host name that addresses carry.
const domainSetting = process.env.KELMO_PLATFORM_DOMAIN || "kelmo.io";
const domain = domainSetting.toLowerCase();
const appOrigin = `https://app.${domain}`;

// jsdom does not navigate; the fake records where a page was sent instead.
// Its navigation hook is internal, so it is reached through the package.
const jsdomDir = path.dirname(require.resolve("jsdom/package.json"));
const whatwgURL = require(require.resolve("whatwg-url", { paths: [jsdomDir] }));
const idlUtils = require(path.join(jsdomDir, "lib/jsdom/living/generated/utils.js"));
const LocationImpl = require(
  path.join(jsdomDir, "lib/jsdom/living/window/Location-impl.js"),
).implementation;
LocationImpl.prototype._locationObjectNavigate = function (url, { replacement = false } = {}) {
  const document = this._relevantDocument;
  (document.kelmoTestNavigations ??= []).push({ url: whatwgURL.serializeURL(url), replacement });
};

function settle(times = 3) {
  let chain = Promise.resolve();
  for (let i = 0; i < times; i++) chain = chain.then(() => new Promise((r) => setImmediate(r)));
  return chain;
}

// The limit is generous for a loaded machine; the wait ends at the event.
async function waitFor(predicate, what, limitMs = 60000) {
  const until = Date.now() + limitMs;
  while (!predicate()) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 1));
  }
}

// options:
//   url, referrer, html
//   panelUrl        value of __KL_PANEL_URL (absent when undefined)
//   api, ipc        whether __SHELL__.core.invoke / __SHELL_IPC__.invoke exist (default true)
//   answers         { command: (args) => value | Promise } ; a thrown value rejects the invoke
//   beforeRun(win)  last changes to the window before the script runs
//   run             false to leave the script for the test to run
function makePage(options = {}) {
  const dom = new JSDOM(options.html ?? "<!doctype html><html><head></head><body></body></html>", {
    url: options.url ?? `${appOrigin}/app/file-manager?standalone=1&sv=1.0.0.4`,
    referrer: options.referrer,
    runScripts: "dangerously",
    pretendToBeVisual: true,
  });
  const window = dom.window;
  const calls = [];
  const answers = { ...(options.answers ?? {}) };

  function fakeInvoke(via) {
    return function invoke(command, args) {
      // The framework hands the shell the arguments as JSON.
      const json = args === undefined ? undefined : JSON.parse(JSON.stringify(args));
      calls.push({ via, command, args: json, argCount: arguments.length });
      const answer = answers[command];
      let result;
      try {
        result = Promise.resolve(answer ? answer(args) : null);
      } catch (error) {
        result = Promise.reject(error);
      }
      // The framework's promise; handled here so that a rejection the script
      // leaves alone does not count against the test process.
      result.catch(() => null);
      return result;
    };
  }
  if (options.api !== false) window.__SHELL__ = { core: { invoke: fakeInvoke("api") } };
  if (options.ipc !== false) window.__SHELL_IPC__ = { invoke: fakeInvoke("ipc") };
  if (options.panelUrl !== undefined) window.__KL_PANEL_URL = options.panelUrl;

  // The window's message channel: what the page side posts is recorded, as
  // the structured clone that a receiver would get.
  const posts = [];
  window.postMessage = (data, targetOrigin) =>
    posts.push({ data: structuredClone(data), targetOrigin });

  if (options.beforeRun) options.beforeRun(window);
  const page = {
    dom,
    window,
    calls,
    posts,
    answers,
    run() {
      window.eval(script);
    },
    // A message event on the page's window, as another frame or the page posts it.
    send(data, { origin = window.origin, source = window } = {}) {
      window.dispatchEvent(new window.MessageEvent("message", { data, origin, source }));
    },
    commands(name) {
      return calls.filter((call) => call.command === name);
    },
    navigations() {
      return idlUtils.implForWrapper(window.document).kelmoTestNavigations ?? [];
    },
    close() {
      window.close();
    },
  };
  if (options.run !== false) page.run();
  return page;
}

module.exports = {
  makePage,
  settle,
  waitFor,
  script,
  domain,
  domainSetting,
  appOrigin,
};
