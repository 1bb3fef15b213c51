/*
 * Kelmo File Manager page: the whole behaviour of the file manager and its
 * texts in three languages. Plain script, no framework, in modules that the
 * build joins into the one app.js (tools/page_script). This one holds what
 * the parts share, the handlers that join them to the document, and the
 * start. Each part (navigation, list, selection, ...) adds its functions to
 * the shared `page`, through which the others call them.
 *
 * Every element of the document is found by its id; the parts the script
 * draws itself use these classes (style.css styles them):
 *
 *   #crumbs   button.crumb, span.crumb-sep, input.addr (the address input)
 *   #cmdbar   button.cb (with .lbl when it shows its label), span.cb-sep;
 *             toggles carry aria-pressed
 *   #side     div.side-h (group heading), button.place > svg.i, span.pl
 *             (.cur = the folder shown)
 *   #list     div.lhead > button.col (the header row, details view only);
 *             div.rows (full height of all rows) > div.slice (the rows drawn);
 *             div.row with span.c-name (svg.fi + b), span.c-date, span.c-type,
 *             span.c-size; row states .sel, .hid, .cut, .drop; div.empty
 *   #preview  div.pv-media (img, video, audio, embed, pre.pv-text +
 *             small.pv-note, or div.empty), div.pv-icon, h3.pv-title,
 *             dl.pv-details; div.empty alone for zero or many selected
 *   #status   span per item
 *   #menu     div.mi (.dis when disabled) > svg.i, span.ml, span.mk; div.msep
 *   #dlg      div.dlg-body > h2, p, input.dlg-input, dl.dlg-details;
 *             div.dlg-btns > button.btn (.primary)
 *
 * Inserted values (counts, names, paths) sit in <bdi> elements of their own.
 */
"use strict";

const { translate, translateMarkup, pickLanguage } = require("./texts.js");
const { formatNumber } = require("./format.js");
const { storageOf, readStored, writeStored, createState } = require("./state.js");
const { isTextField } = require("./dom.js");
const { chrome } = require("./chrome.js");
const { navigation } = require("./navigation.js");
const { list } = require("./list.js");
const { selection } = require("./selection.js");
const { commandbar } = require("./commandbar.js");
const { operations } = require("./operations.js");
const { dialogs } = require("./dialogs.js");
const { preview } = require("./preview.js");
const { search } = require("./search.js");
const { menus } = require("./menus.js");
const { dragdrop } = require("./dragdrop.js");
const { keyboard } = require("./keyboard.js");

const ELEMENT_IDS = [
  "app",
  "back",
  "fwd",
  "up",
  "reload",
  "crumbs",
  "q",
  "cmdbar",
  "side",
  "main",
  "list",
  "preview",
  "status",
  "menu",
  "scrim",
  "dlg",
  "toast",
];
const PARTS = [
  navigation,
  list,
  selection,
  commandbar,
  operations,
  dialogs,
  preview,
  search,
  menus,
  dragdrop,
  keyboard,
];

// The page itself. `invoke(command, args)` answers a promise of the
// command's answer; `clock` lets tests drive the timers.
function createFileManager(win, invoke, clock = win) {
  const doc = win.document;
  const els = {};
  for (const id of ELEMENT_IDS) els[id] = doc.getElementById(id);

  const storage = storageOf(win);
  const stored = (name, fallback) => (storage ? readStored(storage, name, fallback) : fallback);
  const store = (name, value) => storage && writeStored(storage, name, value);
  const st = createState(stored);

  const page = {
    win,
    doc,
    clock,
    els,
    st,
    stored,
    store,
    L: pickLanguage(
      stored("lang", undefined),
      win.__KL_BOOT_LANG,
      win.navigator && win.navigator.language,
    ),
    call: (command, args = {}) => {
      try {
        return Promise.resolve(invoke(command, args));
      } catch (err) {
        return Promise.reject(err);
      }
    },
  };
  page.t = (key, values) => translate(page.L, key, values);
  page.tm = (key, values) => translateMarkup(page.L, key, values);
  page.num = (n) => formatNumber(n, page.L, 0);
  Object.assign(page, chrome(page));
  for (const part of PARTS) Object.assign(page, part(page));
  const { call, fail } = page;

  function attachHandlers() {
    els.back.addEventListener("click", page.back);
    els.fwd.addEventListener("click", page.forward);
    els.up.addEventListener("click", page.up);
    els.reload.addEventListener("click", () => page.refresh());
    els.crumbs.addEventListener("click", (e) => {
      const crumb = e.target.closest(".crumb");
      if (crumb) page.go(crumb.dataset.path, true);
      else if (!e.target.closest("input.addr")) page.openAddress();
    });
    els.q.addEventListener("input", page.onSearchInput);
    // The search field's own clear button, and Escape once the focus has
    // left the box, empty it without an input event: WebKit sends a
    // change and a search event instead.
    for (const type of ["change", "search"]) {
      els.q.addEventListener(type, () => {
        if (els.q.value.trim() !== st.searchQ) page.onSearchInput();
      });
    }
    els.cmdbar.addEventListener("click", (e) => {
      const button = e.target.closest("button.cb");
      if (button && !button.disabled) page.runCommand(button.dataset.cmd, button, e);
    });
    els.side.addEventListener("click", (e) => {
      const place = e.target.closest(".place");
      if (place) page.go(place.dataset.path, true);
    });
    const main = els.main;
    main.addEventListener("click", page.onListClick);
    main.addEventListener("dblclick", page.onListDoubleClick);
    main.addEventListener("contextmenu", page.onListContextMenu);
    main.addEventListener("dragstart", page.onDragStart);
    main.addEventListener("dragover", page.onDragOver);
    main.addEventListener("dragleave", page.onDragLeave);
    main.addEventListener("drop", page.onDrop);
    main.addEventListener("dragend", page.onDragEnd);
    let framePending = false;
    const redrawSoon = () => {
      if (framePending) return;
      framePending = true;
      const frame = win.requestAnimationFrame
        ? win.requestAnimationFrame.bind(win)
        : (fn) => clock.setTimeout(fn, 16);
      frame(() => {
        framePending = false;
        page.renderWindow();
      });
    };
    main.addEventListener("scroll", redrawSoon, { passive: true });
    win.addEventListener("resize", () => {
      redrawSoon();
      page.showCrumbsEnd();
    });
    els.menu.addEventListener("click", page.onMenuClick);
    doc.addEventListener("click", page.onDocumentClick);
    els.scrim.addEventListener("click", page.onScrimClick);
    els.dlg.addEventListener("click", page.onDialogClick);
    // The webview's own menu (Back, Reload) would throw the page's state
    // away; text fields keep theirs for copy and paste.
    doc.addEventListener("contextmenu", (e) => {
      if (!isTextField(e.target)) e.preventDefault();
    });
    doc.addEventListener("keydown", page.onKeyDown);
    doc.addEventListener("mouseup", (e) => sideButton(e.button));
    // WebKitGTK gives the page the side buttons as the primary button;
    // the shell takes them and hands them over as an event.
    const events = win.__SHELL__ && win.__SHELL__.event;
    if (events && typeof events.listen === "function") {
      Promise.resolve()
        .then(() =>
          events.listen("shell://mouse-button", (message) =>
            sideButton(message.payload && message.payload.button),
          ),
        )
        .catch(() => {});
    }
  }

  // A release of the mouse's back (3) or forward (4) button.
  function sideButton(button) {
    if (button === 3) page.back();
    else if (button === 4) page.forward();
  }

  async function start() {
    els.app.hidden = false;
    page.applyChrome();
    attachHandlers();
    page.renderCmdbar();
    page.renderStatus();
    let roots;
    try {
      roots = await call("fm_roots", {});
    } catch (err) {
      fail(err);
      return;
    }
    st.places = Array.isArray(roots && roots.places) ? roots.places : [];
    st.drives = Array.isArray(roots && roots.drives) ? roots.drives : [];
    st.sep = (roots && roots.sep) || "/";
    page.renderSide();
    const firstPlace = st.places.length ? st.places[0].path : "";
    const last = stored("last", null);
    const startAt =
      (typeof last === "string" && last) ||
      firstPlace ||
      (st.drives.length ? st.drives[0].path : "");
    const opened = await page.go(startAt, false);
    if (opened === false && firstPlace && firstPlace !== startAt) await page.go(firstPlace, false);
    call("kelmo_app_ready", {}).catch(() => {});
  }

  return {
    start,
    state: st,
    language: () => page.L,
    go: page.go,
    refresh: page.refresh,
    openItems: page.openItems,
    selectedItems: page.selectedItems,
  };
}

// Starts the page in the desktop shell; in a plain browser the document
// shows its landing card and the script leaves everything alone.
// The framework's page API, or the bare invoke entry that the mobile shim
// installs under the framework's IPC name.
function findInvoke(win) {
  const core = win.__SHELL__ && win.__SHELL__.core;
  if (core && typeof core.invoke === "function")
    return (command, args) => core.invoke(command, args);
  const ipc = win.__SHELL_IPC__;
  if (ipc && typeof ipc.invoke === "function") return (command, args) => ipc.invoke(command, args);
  return null;
}

function boot(win) {
  const invoke = findInvoke(win);
  if (!invoke) return null;
  const fileManager = createFileManager(win, invoke);
  fileManager.start();
  return fileManager;
}

module.exports = { createFileManager, boot };
