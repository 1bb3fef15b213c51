// A File Manager page in jsdom, driven by a fake `invoke` and a manual clock.
// The document is the real web/assets/index.html when it is there (its
// scripts are not run), else a copy of its skeleton of element ids.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { JSDOM } = require("jsdom");
const { createFileManager } = require("../../web/app/page.js");

const INDEX_HTML = path.join(__dirname, "../../web/assets/index.html");

function documentHtml() {
  return fs.readFileSync(INDEX_HTML, "utf8");
}

// Timers that run only when the test moves the clock on.
function manualClock() {
  let now = 0;
  let nextId = 1;
  const timers = new Map();
  return {
    setTimeout(fn, ms = 0) {
      const id = nextId++;
      timers.set(id, { at: now + ms, fn });
      return id;
    },
    clearTimeout(id) {
      timers.delete(id);
    },
    advance(ms) {
      const until = now + ms;
      for (;;) {
        const due = [...timers.entries()]
          .filter(([, t]) => t.at <= until)
          .sort((a, b) => a[1].at - b[1].at)[0];
        if (!due) break;
        timers.delete(due[0]);
        now = due[1].at;
        due[1].fn();
      }
      now = until;
    },
    pending: () => timers.size,
  };
}

// Lets every answered promise run its continuation.
async function settle() {
  for (let i = 0; i < 10; i++) await new Promise((resolve) => setImmediate(resolve));
}

function entry(p, extra = {}) {
  const name = p.split("/").filter(Boolean).pop() || p;
  const dot = name.lastIndexOf(".");
  return {
    created: 1600000000,
    dir: false,
    ext: dot > 0 ? name.slice(dot + 1).toLowerCase() : "",
    hidden: name.startsWith("."),
    link: false,
    modified: 1700000000,
    name,
    path: p,
    readonly: false,
    size: 100,
    ...extra,
  };
}

const folder = (p, extra = {}) => entry(p, { dir: true, size: 0, ext: "", ...extra });

// A fake file system answering fm_list from a map of folder -> entries.
function listingHandler(tree) {
  return ({ path: p }) => {
    if (!(p in tree)) throw `No such file or directory (os error 2)`;
    const parent = p === "/" ? null : p.replace(/\/[^/]+\/?$/, "") || "/";
    return { path: p, parent, entries: tree[p] };
  };
}

// handlers: command -> function(args) answering a value, a promise, or
// throwing the error text.
function makePage({
  handlers = {},
  tree = null,
  storage = {},
  bootLang = "en",
  start = true,
} = {}) {
  const dom = new JSDOM(documentHtml(), { url: "https://localhost/", pretendToBeVisual: true });
  const win = dom.window;
  for (const [k, v] of Object.entries(storage))
    win.localStorage.setItem(`kl.fm.${k}`, JSON.stringify(v));
  if (bootLang) win.__KL_BOOT_LANG = bootLang;
  const calls = [];
  const all = {
    fm_roots: () => ({
      places: [{ id: "home", path: "/home/kim" }],
      drives: [{ name: "/", path: "/" }],
      sep: "/",
    }),
    kelmo_app_ready: () => null,
    fm_preview: () => ({ kind: "binary" }),
    ...(tree ? { fm_list: listingHandler(tree) } : {}),
    ...handlers,
  };
  const invoke = (command, args) => {
    calls.push({ command, args });
    const handler = all[command];
    if (!handler) return Promise.reject(`Command ${command} not found`);
    try {
      return Promise.resolve(handler(args));
    } catch (err) {
      return Promise.reject(err);
    }
  };
  // jsdom has no layout, so the list area's scroll offset is kept by hand.
  const main = win.document.getElementById("main");
  let scrollTop = 0;
  Object.defineProperty(main, "scrollTop", {
    get: () => scrollTop,
    set: (v) => {
      scrollTop = Math.max(0, v);
    },
  });
  const clock = manualClock();
  const page = createFileManager(win, invoke, clock);
  const doc = win.document;
  const $ = (sel) => doc.querySelector(sel);
  const helpers = {
    dom,
    win,
    doc,
    $,
    page,
    st: page.state,
    calls,
    clock,
    sent: (command) => calls.filter((c) => c.command === command),
    rows: () => [...doc.querySelectorAll("#list .row")],
    rowNames: () => [...doc.querySelectorAll("#list .row b")].map((b) => b.textContent),
    toast: () => ($("#toast").hidden ? null : $("#toast").textContent),
    status: () => $("#status").textContent,
    key(key, init = {}) {
      const target = init.target || doc.activeElement || doc.body;
      const ev = new win.KeyboardEvent("keydown", {
        key,
        bubbles: true,
        cancelable: true,
        ...init,
      });
      target.dispatchEvent(ev);
      return ev;
    },
    click(el, init = {}) {
      el.dispatchEvent(new win.MouseEvent("click", { bubbles: true, cancelable: true, ...init }));
    },
    clickRow(name, init = {}) {
      const row = helpers.rows().find((r) => r.querySelector("b").textContent === name);
      if (!row) throw new Error(`no row ${name}`);
      helpers.click(row, init);
      return row;
    },
    typeSearch(text) {
      const q = $("#q");
      q.value = text;
      q.dispatchEvent(new win.Event("input", { bubbles: true }));
    },
    cmd: (name) => $(`#cmdbar button[data-cmd="${name}"]`),
    settle,
    // The next animation frame: by then every redraw asked for earlier has run.
    nextFrame: () => new Promise((resolve) => win.requestAnimationFrame(() => resolve())),
  };
  helpers.ready = start ? page.start().then(settle) : Promise.resolve();
  return helpers;
}

module.exports = { makePage, entry, folder, listingHandler, manualClock, settle, documentHtml };
