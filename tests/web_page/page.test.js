"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { makePage, entry, folder, listingHandler } = require("./page_fixture.js");
const { createFileManager, boot } = require("../../web/app/page.js");
const { translate, translateMarkup } = require("../../web/app/texts.js");
const { folderOf } = require("../../web/app/navigation.js");

const HOME = "/home/kim";
const baseTree = () => ({
  [HOME]: [
    folder(`${HOME}/Docs`),
    folder(`${HOME}/Music`),
    entry(`${HOME}/report.final.pdf`, { size: 1536 }),
    entry(`${HOME}/notes.txt`, { size: 10 }),
    entry(`${HOME}/.bashrc`, { hidden: true }),
  ],
  [`${HOME}/Docs`]: [entry(`${HOME}/Docs/a.txt`)],
  [`${HOME}/Music`]: [],
  "/home": [folder(HOME)],
  "/": [folder("/home")],
});

test("start opens the home place and sends one ready signal after the first listing", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  assert.deepEqual(
    p.calls.map((c) => c.command),
    ["fm_roots", "fm_list", "kelmo_app_ready"],
  );
  assert.equal(p.st.path, HOME);
  assert.equal(p.$("#app").hidden, false);
  assert.deepEqual(p.rowNames(), ["Docs", "Music", "notes.txt", "report.final.pdf"]);
  assert.equal(p.win.localStorage.getItem("kl.fm.last"), JSON.stringify(HOME));
  assert.equal(p.status(), "4 items");
  assert.equal(p.$("#side .place.cur").dataset.path, HOME);
  assert.deepEqual(
    [...p.doc.querySelectorAll("#crumbs .crumb")].map((c) => c.dataset.path),
    ["/", "/home", HOME],
  );
});

test("a stored folder that is gone shows the failure, then the home place", async () => {
  const p = makePage({ tree: baseTree(), storage: { last: "/gone" } });
  await p.ready;
  assert.deepEqual(
    p.sent("fm_list").map((c) => c.args.path),
    ["/gone", HOME],
  );
  assert.equal(p.toast(), "Failed: No such file or directory (os error 2)");
  assert.equal(p.st.path, HOME);
  assert.equal(p.st.hist.length, 0);
  assert.equal(p.sent("kelmo_app_ready").length, 1);
});

test("a failed fm_roots shows the error and sends no ready signal", async () => {
  const p = makePage({
    handlers: {
      fm_roots: () => {
        throw "boom";
      },
    },
  });
  await p.ready;
  assert.equal(p.toast(), "Failed: boom");
  assert.equal(p.sent("kelmo_app_ready").length, 0);
  assert.equal(p.rows().length, 0);
});

test("a folder that cannot be read keeps the one shown, and Back still works", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  await p.page.go(`${HOME}/Docs`);
  await p.page.go(`${HOME}/locked`);
  assert.equal(p.toast(), "Failed: No such file or directory (os error 2)");
  assert.equal(p.st.path, `${HOME}/Docs`);
  assert.deepEqual(p.rowNames(), ["a.txt"]);
  assert.deepEqual(p.st.hist, [HOME, `${HOME}/Docs`]);
  p.$("#back").click();
  await p.settle();
  assert.equal(p.sent("fm_list").at(-1).args.path, `${HOME}/Docs`);
});

// Listings answer in any order: an answer for a navigation that a later one
// replaced draws nothing, shows no toast and leaves the history alone.
const openDocs = (p) => p.page.go(`${HOME}/Docs`);
const pasteCopy = (p) => {
  p.clickRow("notes.txt");
  p.key("c", { ctrlKey: true });
  p.key("v", { ctrlKey: true });
};
const LATE_LISTINGS = [
  ["a navigation", "answers", openDocs],
  ["a navigation", "fails", openDocs],
  ["the refresh after an operation", "answers", pasteCopy],
  ["the refresh after an operation", "fails", pasteCopy],
];
for (const [what, outcome, begin] of LATE_LISTINGS) {
  test(`a late listing of ${what} that ${outcome} is dropped`, async () => {
    const list = listingHandler(baseTree());
    const held = [];
    let hold = false;
    const p = makePage({
      handlers: {
        fm_copy: () => ({ done: 1 }),
        fm_list: (args) =>
          hold
            ? new Promise((resolve, reject) => held.push({ args, resolve, reject }))
            : list(args),
      },
    });
    await p.ready;
    hold = true;
    begin(p);
    await p.settle();
    assert.equal(held.length, 1, "the first listing waits");
    p.page.go(`${HOME}/Music`);
    await p.settle();
    held[1].resolve(list(held[1].args));
    await p.settle();
    const screen = () => ({
      path: p.st.path,
      list: p.$("#list").innerHTML,
      crumbs: p.$("#crumbs").innerHTML,
      side: p.$("#side").innerHTML,
      status: p.status(),
      toast: p.toast(),
      hist: [...p.st.hist],
      fwd: [...p.st.fwd],
      sel: [...p.st.sel],
      last: p.win.localStorage.getItem("kl.fm.last"),
    });
    const shown = screen();
    assert.equal(shown.path, `${HOME}/Music`);
    assert.equal(p.$("#list .empty").textContent, "This folder is empty.");
    if (outcome === "answers") held[0].resolve(list(held[0].args));
    else held[0].reject("Permission denied (os error 13)");
    await p.settle();
    assert.deepEqual(screen(), shown);
  });
}

test("with no entries to keep, a failed listing shows the error text in the list", async () => {
  const p = makePage({
    tree: baseTree(),
    storage: { last: "/gone" },
    handlers: { fm_roots: () => ({ places: [], drives: [] }) },
  });
  await p.ready;
  assert.equal(p.$("#list .empty").textContent, "No such file or directory (os error 2)");
});

test("Alt+Left and Alt+Right follow the reading direction", async () => {
  for (const [lang, leftGoes] of [
    ["fa", "forward"],
    ["en", "back"],
    ["de", "back"],
  ]) {
    const p = makePage({ tree: baseTree(), bootLang: lang });
    await p.ready;
    await p.page.go(`${HOME}/Docs`);
    await p.page.go(`${HOME}/Music`);
    p.$("#back").click(); // now at Docs, with Music ahead and HOME behind
    await p.settle();
    assert.equal(p.st.path, `${HOME}/Docs`);
    p.key("ArrowLeft", { altKey: true });
    await p.settle();
    assert.equal(p.st.path, leftGoes === "forward" ? `${HOME}/Music` : HOME, lang);
    assert.equal(p.doc.documentElement.dir, lang === "fa" ? "rtl" : "ltr");
  }
});

test("Shift+Down selects the range from the anchor; F5 keeps the selection of what is still there", async () => {
  const tree = baseTree();
  const p = makePage({ tree });
  await p.ready;
  p.key("ArrowDown");
  p.key("ArrowDown", { shiftKey: true });
  p.key("ArrowDown", { shiftKey: true });
  assert.deepEqual([...p.st.sel], [`${HOME}/Docs`, `${HOME}/Music`, `${HOME}/notes.txt`]);
  assert.equal(p.st.anchor, 0);
  p.key("ArrowUp", { shiftKey: true });
  assert.deepEqual([...p.st.sel], [`${HOME}/Docs`, `${HOME}/Music`]);
  p.key("ArrowDown", { shiftKey: true });
  tree[HOME] = tree[HOME].filter((e) => e.name !== "Music");
  const ev = p.key("F5");
  assert.equal(ev.defaultPrevented, true);
  await p.settle();
  assert.deepEqual([...p.st.sel], [`${HOME}/Docs`, `${HOME}/notes.txt`]);
  assert.equal(p.sent("fm_list").length, 2);
  assert.deepEqual(
    p
      .rows()
      .filter((r) => r.classList.contains("sel"))
      .map((r) => r.querySelector("b").textContent),
    ["Docs", "notes.txt"],
  );
  assert.match(p.status(), /2 selected · 10 bytes/);
});

test("type-ahead clicks the first row with that letter; shortcuts wait while a text field has the focus", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  const ev = p.key("r");
  assert.equal(ev.defaultPrevented, false);
  assert.deepEqual([...p.st.sel], [`${HOME}/report.final.pdf`]);
  p.$("#q").focus();
  p.key("a", { ctrlKey: true });
  assert.equal(p.st.sel.size, 1);
  p.key("Escape");
  assert.notEqual(p.doc.activeElement, p.$("#q"));
  p.key("a", { ctrlKey: true });
  assert.equal(p.st.sel.size, 4);
});

test("the rename dialog selects the name before its last dot and sends only a real change", async () => {
  const p = makePage({
    tree: baseTree(),
    handlers: { fm_rename: ({ name }) => ({ path: `${HOME}/${name}` }) },
  });
  await p.ready;
  p.clickRow("report.final.pdf");
  p.key("F2");
  const input = p.$("#dlg .dlg-input");
  assert.equal(p.$("#scrim").hidden, false);
  assert.equal(p.doc.activeElement, input);
  assert.deepEqual([input.selectionStart, input.selectionEnd], [0, "report.final".length]);
  p.key("Delete"); // shortcuts do not act under a dialog
  assert.equal(p.$("#dlg h2").textContent, "Rename");
  input.value = "   ";
  p.key("Enter", { target: input });
  await p.settle();
  assert.equal(p.$("#scrim").hidden, true);
  assert.equal(p.sent("fm_rename").length, 0);
  assert.equal(p.doc.activeElement, p.$("#main"));
  p.key("F2");
  p.$("#dlg .dlg-input").value = " final.pdf ";
  p.click(p.$('#dlg button[data-act="ok"]'));
  await p.settle();
  assert.deepEqual(p.sent("fm_rename")[0].args, {
    path: `${HOME}/report.final.pdf`,
    name: "final.pdf",
  });
  assert.equal(p.sent("fm_list").length, 2);
});

test("a dotfile name is selected whole; Escape closes the dialog", async () => {
  const p = makePage({ tree: baseTree(), storage: { hidden: true } });
  await p.ready;
  p.clickRow(".bashrc");
  p.click(p.cmd("rename"));
  const input = p.$("#dlg .dlg-input");
  assert.deepEqual([input.selectionStart, input.selectionEnd], [0, 7]);
  p.key("Escape", { target: input });
  assert.equal(p.$("#scrim").hidden, true);
});

test("new folder joins the name to the folder shown", async () => {
  const p = makePage({ tree: baseTree(), handlers: { fm_mkdir: ({ path }) => ({ path }) } });
  await p.ready;
  p.key("N", { ctrlKey: true, shiftKey: true });
  const input = p.$("#dlg .dlg-input");
  assert.equal(input.value, "New folder");
  p.key("Enter", { target: input });
  await p.settle();
  assert.deepEqual(p.sent("fm_mkdir")[0].args, { path: `${HOME}/New folder` });
});

test("cut then paste moves once and empties the clipboard; copy pastes again and again", async () => {
  const p = makePage({
    tree: baseTree(),
    handlers: { fm_move: () => ({ done: 1 }), fm_copy: () => ({ done: 1 }) },
  });
  await p.ready;
  assert.equal(p.cmd("paste").disabled, true);
  p.clickRow("notes.txt");
  p.key("x", { ctrlKey: true });
  assert.ok(
    p
      .rows()
      .find((r) => r.textContent.includes("notes.txt"))
      .classList.contains("cut"),
  );
  p.key("v", { ctrlKey: true });
  await p.settle();
  assert.deepEqual(p.sent("fm_move")[0].args, { sources: [`${HOME}/notes.txt`], dest: HOME });
  assert.equal(p.st.clip, null);
  assert.equal(p.toast(), "1 item(s) moved.");
  p.key("v", { ctrlKey: true });
  await p.settle();
  assert.equal(p.sent("fm_move").length, 1);
  p.clickRow("notes.txt");
  p.key("c", { ctrlKey: true });
  p.key("v", { ctrlKey: true });
  await p.settle();
  p.key("v", { ctrlKey: true });
  await p.settle();
  assert.equal(p.sent("fm_copy").length, 2);
  assert.equal(p.toast(), "1 item(s) pasted.");
});

test("a failed change shows the error and refreshes", async () => {
  const p = makePage({
    tree: baseTree(),
    handlers: {
      fm_trash: () => {
        throw new Error("Error during a `trash` operation: nope");
      },
    },
  });
  await p.ready;
  p.clickRow("notes.txt");
  p.key("Delete");
  assert.equal(p.$("#dlg h2").textContent, "Move to the Recycle Bin?");
  assert.equal(
    p.$("#dlg p").textContent,
    "1 item(s) will go to the Recycle Bin and can be restored from there.",
  );
  assert.equal(p.doc.activeElement, p.$('#dlg button[data-act="ok"]'));
  p.click(p.$('#dlg button[data-act="ok"]'));
  await p.settle();
  assert.deepEqual(p.sent("fm_trash")[0].args, { paths: [`${HOME}/notes.txt`] });
  assert.equal(p.toast(), "Failed: Error during a `trash` operation: nope");
  assert.equal(p.sent("fm_list").length, 2);
});

function dragEvent(p, type, target, init = {}) {
  const ev = new p.win.MouseEvent(type, { bubbles: true, cancelable: true, ...init });
  const data = {};
  Object.defineProperty(ev, "dataTransfer", {
    value: {
      setData: (k, v) => {
        data[k] = v;
      },
      data,
      dropEffect: "none",
      effectAllowed: "all",
    },
  });
  target.dispatchEvent(ev);
  return ev;
}

test("drag and drop: onto a dragged folder is refused, Ctrl copies, else moves", async () => {
  const p = makePage({
    tree: baseTree(),
    handlers: { fm_move: () => ({ done: 2 }), fm_copy: () => ({ done: 2 }) },
  });
  await p.ready;
  const row = (name) => p.rows().find((r) => r.querySelector("b").textContent === name);
  p.clickRow("Docs");
  p.clickRow("notes.txt", { ctrlKey: true });
  const start = dragEvent(p, "dragstart", row("notes.txt"));
  assert.equal(start.dataTransfer.data["text/plain"], `${HOME}/Docs\n${HOME}/notes.txt`);
  assert.equal(dragEvent(p, "dragover", row("Docs")).defaultPrevented, false);
  assert.equal(dragEvent(p, "dragover", row("report.final.pdf")).defaultPrevented, false);
  const over = dragEvent(p, "dragover", row("Music"), { ctrlKey: true });
  assert.equal(over.defaultPrevented, true);
  assert.equal(over.dataTransfer.dropEffect, "copy");
  assert.ok(row("Music").classList.contains("drop"));
  dragEvent(p, "drop", row("Music"), { ctrlKey: true });
  await p.settle();
  assert.deepEqual(p.sent("fm_copy")[0].args, {
    sources: [`${HOME}/Docs`, `${HOME}/notes.txt`],
    dest: `${HOME}/Music`,
  });
  assert.equal(p.toast(), "2 item(s) pasted.");
  // A fresh drag of an unselected row selects it alone and moves it.
  dragEvent(p, "dragstart", row("report.final.pdf"));
  assert.deepEqual([...p.st.sel], [`${HOME}/report.final.pdf`]);
  dragEvent(p, "drop", row("Music"));
  await p.settle();
  assert.deepEqual(p.sent("fm_move")[0].args, {
    sources: [`${HOME}/report.final.pdf`],
    dest: `${HOME}/Music`,
  });
  // Nothing dragged from outside the page is accepted.
  assert.equal(dragEvent(p, "dragover", row("Music")).defaultPrevented, false);
});

test("search: quick filter at once, fm_search after 450 ms, an older answer is dropped", async () => {
  const pending = [];
  const p = makePage({
    tree: baseTree(),
    handlers: { fm_search: (args) => new Promise((resolve) => pending.push({ args, resolve })) },
  });
  await p.ready;
  p.typeSearch("rep");
  assert.deepEqual(p.rowNames(), ["report.final.pdf"]);
  p.clock.advance(449);
  assert.equal(p.sent("fm_search").length, 0);
  p.clock.advance(1);
  assert.deepEqual(p.sent("fm_search")[0].args, { root: HOME, query: "rep", limit: 1000 });
  assert.equal(p.status(), "Searching…");
  p.typeSearch(" repo ");
  p.clock.advance(450);
  assert.deepEqual(p.sent("fm_search")[1].args, { root: HOME, query: "repo", limit: 1000 });
  pending[1].resolve({
    entries: [entry(`${HOME}/Docs/repo.md`), entry(`${HOME}/report.final.pdf`)],
    complete: true,
  });
  await p.settle();
  pending[0].resolve({ entries: [entry(`${HOME}/old-rep.txt`)], complete: true });
  await p.settle();
  assert.deepEqual(p.rowNames(), ["repo.md", "report.final.pdf"]);
  assert.equal(p.status(), "Search results for «repo» — 2 items");
  p.typeSearch("");
  await p.settle();
  assert.equal(p.sent("fm_list").length, 2);
  assert.equal(p.rows().length, 4);
});

// Escape and the field's own clear button empty the box with a change or a
// search event, not an input event; an emptied box lists the folder again.
for (const type of ["input", "change", "search"]) {
  test(`a search box emptied with a ${type} event lists the folder again`, async () => {
    const p = makePage({
      tree: baseTree(),
      handlers: { fm_search: () => ({ entries: [entry(`${HOME}/Docs/repo.md`)], complete: true }) },
    });
    await p.ready;
    p.typeSearch("rep");
    p.clock.advance(450);
    await p.settle();
    assert.equal(p.status(), "Search results for «rep» — 1 items");
    // The same text again (Enter in the box) changes nothing.
    p.$("#q").dispatchEvent(new p.win.Event(type, { bubbles: true }));
    await p.settle();
    assert.equal(p.sent("fm_list").length, 1);
    p.$("#q").value = "";
    p.$("#q").dispatchEvent(new p.win.Event(type, { bubbles: true }));
    await p.settle();
    assert.equal(p.sent("fm_list").length, 2);
    assert.equal(p.st.searchQ, "");
    assert.deepEqual(p.rowNames(), ["Docs", "Music", "notes.txt", "report.final.pdf"]);
    assert.equal(p.status(), "4 items");
  });
}

test("typing again before the delay sends one search only", async () => {
  const p = makePage({
    tree: baseTree(),
    handlers: { fm_search: () => ({ entries: [], complete: true }) },
  });
  await p.ready;
  p.typeSearch("no");
  p.clock.advance(300);
  p.typeSearch("not");
  p.clock.advance(300);
  assert.equal(p.sent("fm_search").length, 0);
  assert.deepEqual(p.rowNames(), ["notes.txt"]);
  p.clock.advance(150);
  await p.settle();
  assert.deepEqual(
    p.sent("fm_search").map((c) => c.args.query),
    ["not"],
  );
  assert.equal(p.$("#list .empty").textContent, "No items match your search.");
});

test("preview: an answer for an earlier selection is dropped", async () => {
  const pending = [];
  const p = makePage({
    tree: baseTree(),
    handlers: { fm_preview: (args) => new Promise((resolve) => pending.push({ args, resolve })) },
  });
  await p.ready;
  p.clickRow("notes.txt");
  p.clickRow("report.final.pdf");
  assert.equal(p.$("#preview .pv-title").textContent, "report.final.pdf");
  pending[1].resolve({ kind: "media", mime: "application/pdf", data: "JVBE" });
  await p.settle();
  pending[0].resolve({ kind: "text", text: "old", truncated: false });
  await p.settle();
  assert.equal(p.$("#preview embed").getAttribute("src"), "data:application/pdf;base64,JVBE");
  assert.equal(p.$("#preview pre"), null);
  p.clickRow("Docs");
  assert.ok(p.$("#preview .pv-icon svg"));
  assert.equal(p.sent("fm_preview").length, 2);
});

test("preview kinds", async () => {
  const answers = {
    [`${HOME}/notes.txt`]: { kind: "text", text: "<b>hi</b>", truncated: true },
    [`${HOME}/report.final.pdf`]: { kind: "big" },
  };
  const p = makePage({ tree: baseTree(), handlers: { fm_preview: ({ path }) => answers[path] } });
  await p.ready;
  p.clickRow("notes.txt");
  await p.settle();
  assert.equal(p.$("#preview pre").textContent, "<b>hi</b>");
  assert.equal(p.$("#preview .pv-note").textContent, "(only the beginning of the file is shown)");
  p.clickRow("report.final.pdf");
  await p.settle();
  assert.equal(p.$("#preview .pv-media .empty").textContent, "Too large to preview.");
  p.clickRow("notes.txt", { ctrlKey: true });
  assert.equal(p.$("#preview .empty").textContent, "2 selected");
});

test("sorting by size twice: largest first, then smallest; folders stay on top", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  p.click(p.$('#list .lhead .col[data-key="size"]'));
  assert.deepEqual(p.rowNames(), ["Docs", "Music", "report.final.pdf", "notes.txt"]);
  assert.equal(p.$('#list .lhead .col[data-key="size"]').textContent, "Size ▼");
  p.click(p.$('#list .lhead .col[data-key="size"]'));
  assert.deepEqual(p.rowNames(), ["Docs", "Music", "notes.txt", "report.final.pdf"]);
  assert.equal(p.win.localStorage.getItem("kl.fm.sort"), '["size",1]');
});

test("the Sort menu opens under its button and stays until a choice, an outside click or Escape", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  p.click(p.cmd("sort"));
  const menu = p.$("#menu");
  assert.equal(menu.hidden, false);
  assert.deepEqual(
    [...menu.querySelectorAll(".mi .ml")].map((m) => m.textContent),
    ["Name", "Date modified", "Type", "Size"],
  );
  p.key("Escape");
  assert.equal(menu.hidden, true);
  p.click(p.cmd("sort"));
  p.click(p.$("#status"));
  assert.equal(menu.hidden, true);
  p.click(p.cmd("sort"));
  p.click([...menu.querySelectorAll(".mi")][1]);
  assert.equal(menu.hidden, true);
  assert.deepEqual(p.st.sort, ["modified", -1]);
});

test("the View menu switches language and view, and the choices are stored", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  p.click(p.cmd("view"));
  const pick = (i) => p.click(p.$("#menu").querySelectorAll(".mi")[i]);
  assert.deepEqual(
    [...p.$("#menu").querySelectorAll(".mi")].map((m) => m.textContent),
    ["Details", "Large icons", "فارسی", "English", "Deutsch"],
  );
  pick(2);
  assert.equal(p.doc.documentElement.lang, "fa");
  assert.equal(p.doc.documentElement.dir, "rtl");
  assert.equal(p.doc.title, "virirovoruz");
  assert.equal(p.$("#back").title, "بازگشت");
  assert.equal(p.$("#q").placeholder, "جستوجو در این پوشه");
  assert.equal(p.status(), "۴ مورد");
  assert.equal(p.win.localStorage.getItem("kl.fm.lang"), '"fa"');
  p.click(p.cmd("view"));
  pick(1);
  assert.ok(p.$("#main").classList.contains("grid"));
  assert.equal(p.$("#list .lhead"), null);
  assert.equal(p.win.localStorage.getItem("kl.fm.view"), '"icons"');
});

test("command bar states follow the selection and the clipboard", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  const disabled = () =>
    ["cut", "copy", "paste", "rename", "del", "open", "props"].filter((c) => p.cmd(c).disabled);
  assert.deepEqual(disabled(), ["cut", "copy", "paste", "rename", "del", "open", "props"]);
  p.clickRow("notes.txt");
  assert.deepEqual(disabled(), ["paste"]);
  p.clickRow("Docs", { ctrlKey: true });
  assert.deepEqual(disabled(), ["paste", "rename", "props"]);
  p.key("c", { ctrlKey: true });
  assert.deepEqual(disabled(), ["rename", "props"]);
  p.click(p.$("#main"));
  assert.equal(p.st.sel.size, 0);
  p.click(p.cmd("hidden"));
  assert.ok(p.rowNames().includes(".bashrc"));
  p.click(p.cmd("preview"));
  assert.equal(p.$("#preview").hidden, true);
  assert.equal(p.win.localStorage.getItem("kl.fm.preview"), "false");
});

test("properties of a folder", async () => {
  const p = makePage({
    tree: baseTree(),
    handlers: {
      fm_props: ({ path }) => ({ ...folder(path), contains: { bytes: 2048, dirs: 1, files: 3 } }),
    },
  });
  await p.ready;
  p.clickRow("Docs");
  p.key("Enter", { altKey: true });
  await p.settle();
  assert.equal(p.$("#dlg h2").textContent, "Docs");
  const dts = [...p.doc.querySelectorAll("#dlg dt")].map((d) => d.textContent);
  const dds = [...p.doc.querySelectorAll("#dlg dd")].map((d) => d.textContent);
  assert.deepEqual(dts, [
    "Type",
    "Location",
    "Size",
    "Contains",
    "Date created",
    "Date modified",
    "Read-only",
  ]);
  assert.deepEqual(
    [dds[0], dds[1], dds[2], dds[3], dds[6]],
    ["File folder", HOME, "2.0 KB", "3 files, 1 folders", "No"],
  );
  assert.deepEqual(
    [...p.doc.querySelectorAll("#dlg button")].map((b) => b.textContent),
    ["Close"],
  );
});

test("opening: a folder is entered, a file goes to fm_open, its failure is shown", async () => {
  const p = makePage({
    tree: baseTree(),
    handlers: {
      fm_open: () => {
        throw "no handler";
      },
    },
  });
  await p.ready;
  p.clickRow("notes.txt");
  p.key("Enter");
  await p.settle();
  assert.deepEqual(p.sent("fm_open")[0].args, { path: `${HOME}/notes.txt` });
  assert.equal(p.toast(), "Failed: no handler");
  const row = p.rows().find((r) => r.textContent.includes("Docs"));
  row.dispatchEvent(new p.win.MouseEvent("dblclick", { bubbles: true }));
  await p.settle();
  assert.equal(p.st.path, `${HOME}/Docs`);
  assert.deepEqual(p.st.hist, [HOME]);
});

test("the item menu on an unselected row selects it first", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  p.clickRow("notes.txt");
  const row = p.rows().find((r) => r.textContent.includes("Docs"));
  const ev = new p.win.MouseEvent("contextmenu", {
    bubbles: true,
    cancelable: true,
    clientX: 50,
    clientY: 60,
  });
  row.dispatchEvent(ev);
  assert.equal(ev.defaultPrevented, true);
  assert.deepEqual([...p.st.sel], [`${HOME}/Docs`]);
  const labels = [...p.$("#menu").querySelectorAll(".mi")].map((m) => [
    m.querySelector(".ml").textContent,
    m.classList.contains("dis"),
  ]);
  assert.deepEqual(labels, [
    ["Open", false],
    ["Cut", false],
    ["Copy", false],
    ["Paste", true],
    ["Rename", false],
    ["Delete", false],
    ["Copy as path", false],
    ["Properties", false],
  ]);
});

test("big folders: few rows in the document, every behaviour over all rows", async () => {
  const many = [];
  for (let i = 0; i < 20000; i++) many.push(entry(`/big/file${i}.txt`, { size: 1 }));
  const p = makePage({ tree: { ...baseTree(), "/big": many }, storage: { last: "/big" } });
  await p.ready;
  assert.ok(p.rows().length > 10 && p.rows().length < 200, `${p.rows().length} rows drawn`);
  assert.equal(p.$("#list .rows").style.height, `${20000 * 32}px`);
  assert.equal(p.status(), "20,000 items");
  p.key("End");
  assert.equal(p.st.anchor, 19999);
  assert.ok(p.rowNames().includes("file19999.txt"));
  p.key("Home", { shiftKey: true });
  assert.equal(p.st.sel.size, 20000);
  assert.match(p.status(), /20,000 selected · 20 KB/);
  p.click(p.$("#main"));
  p.key("a", { ctrlKey: true });
  assert.equal(p.st.sel.size, 20000);
  p.$("#main").scrollTop = 320000;
  p.$("#main").dispatchEvent(new p.win.Event("scroll"));
  await p.nextFrame();
  assert.ok(p.rowNames().includes("file10000.txt"));
  assert.ok(p.rows().every((r) => r.classList.contains("sel")));
  // Scrolling on by a few rows keeps one unbroken run of the right rows.
  for (const by of [96, 64, -320, 20000]) {
    p.$("#main").scrollTop += by;
    p.$("#main").dispatchEvent(new p.win.Event("scroll"));
    await p.nextFrame();
    const drawn = p.rows().map((r) => Number(r.dataset.i));
    drawn.forEach((i, k) => assert.equal(i, drawn[0] + k));
    assert.deepEqual(
      p.rowNames(),
      drawn.map((i) => `file${i}.txt`),
    );
    const top = Math.floor(p.$("#main").scrollTop / 32);
    assert.ok(
      drawn[0] <= top && drawn.at(-1) >= top + 20,
      `${drawn[0]}..${drawn.at(-1)} around ${top}`,
    );
  }
});

test("in a browser without the shell the page stays untouched", () => {
  const { JSDOM } = require("jsdom");
  const dom = new JSDOM('<div id="app" hidden></div>');
  assert.equal(boot(dom.window), null);
  assert.equal(dom.window.document.getElementById("app").hidden, true);
});

test("in the shell the page starts through the framework page API", async () => {
  const { JSDOM } = require("jsdom");
  const html =
    '<div id="app" hidden><button id="back"></button><button id="fwd"></button><button id="up"></button>' +
    '<button id="reload"></button><div id="crumbs"></div><input id="q"><div id="cmdbar"></div><div id="side"></div>' +
    '<div id="main"><div id="list"></div></div><div id="preview"></div><div id="status"></div><div id="menu" hidden></div>' +
    '<div id="scrim" hidden><div id="dlg"></div></div><div id="toast" hidden></div></div>';
  const dom = new JSDOM(html, { url: "https://localhost/" });
  const calls = [];
  dom.window.__SHELL__ = {
    core: {
      invoke: (command) => {
        calls.push(command);
        return Promise.reject("offline");
      },
    },
  };
  assert.ok(boot(dom.window));
  assert.equal(dom.window.document.getElementById("app").hidden, false);
  await new Promise((resolve) => setImmediate(resolve));
  assert.deepEqual(calls, ["fm_roots"]);
});

test("the address input: Ctrl+L opens it selected, Enter goes to the trimmed text, a blur brings the crumbs back", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  p.key("l", { ctrlKey: true });
  const input = p.$("#crumbs input.addr");
  assert.equal(input.value, HOME);
  assert.equal(p.doc.activeElement, input);
  assert.deepEqual([input.selectionStart, input.selectionEnd], [0, HOME.length]);
  input.value = `  ${HOME}/Docs `;
  p.key("Enter", { target: input });
  await p.settle();
  assert.equal(p.st.path, `${HOME}/Docs`);
  assert.deepEqual(p.st.hist, [HOME]);
  assert.ok(p.$("#crumbs .crumb"));
  p.click(p.$("#crumbs"));
  const again = p.$("#crumbs input.addr");
  again.dispatchEvent(new p.win.FocusEvent("blur"));
  p.clock.advance(149);
  assert.ok(p.$("#crumbs input.addr"));
  p.clock.advance(1);
  assert.equal(p.$("#crumbs input.addr"), null);
  p.click(p.doc.querySelector('#crumbs .crumb[data-path="/home"]'));
  await p.settle();
  assert.equal(p.st.path, "/home");
});

test("toasts hide 3200 ms after the last one", async () => {
  const p = makePage({
    tree: baseTree(),
    handlers: {
      fm_open: () => {
        throw "x";
      },
    },
  });
  await p.ready;
  p.clickRow("notes.txt");
  p.key("Enter");
  await p.settle();
  p.clock.advance(3000);
  p.key("Enter");
  await p.settle();
  p.clock.advance(3000);
  assert.equal(p.toast(), "Failed: x");
  p.clock.advance(200);
  assert.equal(p.toast(), null);
});

test("copy path writes the selected paths, one per line, or the folder shown", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  const written = [];
  Object.defineProperty(p.win.navigator, "clipboard", {
    value: {
      writeText: async (text) => {
        written.push(text);
      },
    },
  });
  p.key("C", { ctrlKey: true, shiftKey: true });
  await p.settle();
  p.clickRow("Docs");
  p.clickRow("notes.txt", { ctrlKey: true });
  p.key("C", { ctrlKey: true, shiftKey: true });
  await p.settle();
  assert.deepEqual(written, [HOME, `${HOME}/Docs\n${HOME}/notes.txt`]);
  assert.equal(p.toast(), "Path copied.");
  assert.equal(p.st.clip, null);
});

test("mouse back and forward buttons, the background menu and paste into a selected folder", async () => {
  const p = makePage({ tree: baseTree(), handlers: { fm_copy: () => ({ done: 1 }) } });
  await p.ready;
  await p.page.go(`${HOME}/Docs`);
  p.doc.dispatchEvent(new p.win.MouseEvent("mouseup", { button: 3, bubbles: true }));
  await p.settle();
  assert.equal(p.st.path, HOME);
  p.doc.dispatchEvent(new p.win.MouseEvent("mouseup", { button: 4, bubbles: true }));
  await p.settle();
  assert.equal(p.st.path, `${HOME}/Docs`);
  p.$("#back").click();
  await p.settle();
  p.$("#list").dispatchEvent(
    new p.win.MouseEvent("contextmenu", { bubbles: true, cancelable: true }),
  );
  assert.deepEqual(
    [...p.$("#menu").querySelectorAll(".mi .ml")].map((m) => m.textContent),
    ["New folder", "New file", "Paste", "Select all", "Refresh", "Details", "Large icons"],
  );
  p.click(p.$("#menu").querySelectorAll(".mi")[3]);
  assert.equal(p.st.sel.size, 4);
  p.clickRow("notes.txt");
  p.key("c", { ctrlKey: true });
  const music = p.rows().find((r) => r.textContent.includes("Music"));
  music.dispatchEvent(new p.win.MouseEvent("contextmenu", { bubbles: true, cancelable: true }));
  p.click([...p.$("#menu").querySelectorAll(".mi")].find((m) => m.textContent.startsWith("Paste")));
  await p.settle();
  assert.deepEqual(p.sent("fm_copy")[0].args, {
    sources: [`${HOME}/notes.txt`],
    dest: `${HOME}/Music`,
  });
});

// Every value put into a text on screen sits in a <bdi> of its own, so a
// Latin name in a Persian sentence (and the reverse) keeps the order of the
// sentence; the words read exactly as the message tables give them.
const ISOLATED_VALUES = [
  [
    "search results in the status bar",
    "#status span",
    "نتیجه\u200cهایِ جستوجو برایِ «plan» — ۱ مورد",
    ["plan", "۱"],
    async (p) => {
      p.typeSearch("plan");
      p.clock.advance(450);
    },
  ],
  [
    "the selection in the status bar",
    "#status span:nth-child(2)",
    "۱ گزیده · ۱۰ بایت",
    ["۱", "۱۰ بایت"],
    async (p) => p.clickRow("notes.txt"),
  ],
  [
    "a success toast",
    "#toast",
    "۱ مورد چسبانده شد.",
    ["۱"],
    async (p) => {
      p.clickRow("notes.txt");
      p.key("c", { ctrlKey: true });
      p.key("v", { ctrlKey: true });
    },
  ],
  [
    "a failure toast",
    "#toast",
    "انجام نشد: no handler for /home/kim/notes.txt",
    ["no handler for /home/kim/notes.txt"],
    async (p) => {
      p.clickRow("notes.txt");
      p.key("Enter");
    },
  ],
  [
    "the delete dialog",
    "#dlg p",
    "۱ مورد به سطلِ بازیافت می\u200cرود و از آنجا بازگرداندنی است.",
    ["۱"],
    async (p) => {
      p.clickRow("notes.txt");
      p.key("Delete");
    },
  ],
  ["the type column", "#list .row:nth-child(4) .c-type", "پروندهٔ PDF", ["PDF"], async () => {}],
  [
    "the properties of a folder",
    "#dlg dd:nth-of-type(4)",
    "۳ پرونده، ۱ پوشه",
    ["۳", "۱"],
    async (p) => {
      p.clickRow("Docs");
      p.key("Enter", { altKey: true });
    },
  ],
  [
    "the preview of several items",
    "#preview .empty",
    "۲ گزیده",
    ["۲"],
    async (p) => {
      p.clickRow("Docs");
      p.clickRow("Music", { ctrlKey: true });
    },
  ],
];
for (const [where, selector, text, values, act] of ISOLATED_VALUES) {
  test(`inserted values are isolated: ${where}`, async () => {
    const p = makePage({
      tree: baseTree(),
      bootLang: "fa",
      handlers: {
        fm_search: () => ({ entries: [entry(`${HOME}/plan`)], complete: true }),
        fm_copy: () => ({ done: 1 }),
        fm_open: ({ path }) => {
          throw `no handler for ${path}`;
        },
        fm_props: ({ path }) => ({ ...folder(path), contains: { bytes: 5, dirs: 1, files: 3 } }),
      },
    });
    await p.ready;
    await act(p);
    await p.settle();
    const el = p.$(selector);
    assert.ok(el, selector);
    assert.equal(el.textContent, text);
    assert.deepEqual(
      [...el.querySelectorAll("bdi")].map((b) => b.textContent),
      values,
    );
  });
}

test("translateMarkup escapes the words and isolates each value", () => {
  assert.equal(
    translateMarkup("en", "results", { q: "<b>&" }),
    "Search results for «<bdi>&lt;b&gt;&amp;</bdi>»",
  );
  assert.equal(translateMarkup("en", "filesDirs", { f: "2" }), "<bdi>2</bdi> files,  folders");
  assert.equal(
    translateMarkup("en", "delBody", { n: "1" }),
    "<bdi>1</bdi> item(s) will go to the Recycle Bin and can be restored from there.",
  );
  assert.equal(translate("fa", "items", { n: "۱" }), "۱ مورد");
});

test("the shell's side-button event goes back and forward", async () => {
  const p = makePage({ tree: baseTree(), start: false });
  const listening = {};
  p.win.__SHELL__ = {
    event: {
      listen: async (event, handler) => {
        listening[event] = handler;
        return () => {};
      },
    },
  };
  await p.page.start();
  await p.settle();
  await p.page.go(`${HOME}/Docs`);
  const press = async (button) => {
    listening["shell://mouse-button"]({
      event: "shell://mouse-button",
      id: 1,
      payload: { button },
    });
    await p.settle();
  };
  await press(3);
  assert.equal(p.st.path, HOME);
  await press(4);
  assert.equal(p.st.path, `${HOME}/Docs`);
  await press(1);
  assert.equal(p.st.path, `${HOME}/Docs`);
  assert.deepEqual(p.st.hist, [HOME]);
});

test("names are shown as text, never as markup", async () => {
  const evil = '<img src=x onerror="window.__hit=1">.txt';
  const tree = baseTree();
  tree[HOME] = [entry(`${HOME}/${evil}`), folder(`${HOME}/"><b>x`)];
  const p = makePage({ tree });
  await p.ready;
  assert.deepEqual(p.rowNames().sort(), ['"><b>x', evil].sort());
  assert.equal(p.doc.querySelector("#list img"), null);
  p.clickRow(evil);
  assert.equal(p.$("#preview .pv-title").textContent, evil);
  assert.equal(p.doc.querySelector("#preview img"), null);
  assert.equal(p.rows().find((r) => r.textContent.includes("onerror")).title, `${HOME}/${evil}`);
});

test("a storage that refuses every access leaves the defaults and drops the writes", async () => {
  const p = makePage({ tree: baseTree(), start: false });
  const broken = {
    getItem() {
      throw new Error("denied");
    },
    setItem() {
      throw new Error("full");
    },
  };
  Object.defineProperty(p.win, "localStorage", { get: () => broken });
  const page = createFileManager(
    p.win,
    (command, args) => {
      p.calls.push({ command, args });
      if (command === "fm_roots")
        return Promise.resolve({ places: [{ id: "home", path: HOME }], drives: [], sep: "/" });
      if (command === "fm_list")
        return Promise.resolve({ path: HOME, parent: "/home", entries: baseTree()[HOME] });
      return Promise.resolve(null);
    },
    p.clock,
  );
  await page.start();
  await p.settle();
  assert.equal(page.state.view, "details");
  assert.deepEqual(page.state.sort, ["name", 1]);
  assert.equal(page.state.path, HOME);
  p.click(p.$('#cmdbar button[data-cmd="hidden"]'));
  assert.equal(page.state.showHidden, true);
});

test("stored choices are read at start; a stored language outside the three shows English", async () => {
  const p = makePage({
    tree: baseTree(),
    storage: { lang: "xx", view: "icons", sort: ["size", -1], hidden: true, preview: false },
  });
  await p.ready;
  assert.equal(p.doc.documentElement.lang, "xx");
  assert.equal(p.doc.documentElement.dir, "ltr");
  assert.equal(p.status(), "5 items");
  assert.ok(p.$("#main").classList.contains("grid"));
  assert.equal(p.$("#preview").hidden, true);
  assert.deepEqual(p.rowNames(), ["Docs", "Music", "report.final.pdf", ".bashrc", "notes.txt"]);
});

test("Enter that confirms a dialog or the address input opens nothing", async () => {
  const p = makePage({
    tree: baseTree(),
    handlers: { fm_rename: () => ({}), fm_open: () => null },
  });
  await p.ready;
  p.clickRow("notes.txt");
  p.key("F2");
  p.$("#dlg .dlg-input").value = "todo.txt";
  p.key("Enter", { target: p.$("#dlg .dlg-input") });
  await p.settle();
  assert.equal(p.sent("fm_rename").length, 1);
  p.clickRow("notes.txt");
  p.key("l", { ctrlKey: true });
  p.$("#crumbs input.addr").value = `${HOME}/Docs`;
  p.key("Enter", { target: p.$("#crumbs input.addr") });
  await p.settle();
  assert.equal(p.st.path, `${HOME}/Docs`);
  assert.deepEqual(p.sent("fm_open"), []);
});

test("the webview menu never shows outside text fields", async () => {
  const p = makePage({ tree: baseTree() });
  await p.ready;
  const rightClick = (el) => {
    const ev = new p.win.MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    el.dispatchEvent(ev);
    return ev.defaultPrevented;
  };
  for (const id of ["preview", "status", "side", "cmdbar", "crumbs", "main"])
    assert.equal(rightClick(p.$(`#${id}`)), true, id);
  assert.equal(rightClick(p.$("#q")), false);
});

test("the properties of a search result name the folder that holds it", async () => {
  const found = entry(`${HOME}/Docs/a.txt`);
  const p = makePage({
    tree: baseTree(),
    handlers: { fm_search: () => ({ entries: [found], complete: true }), fm_props: () => found },
  });
  await p.ready;
  p.typeSearch("a.t");
  p.clock.advance(450);
  await p.settle();
  p.clickRow("a.txt");
  p.key("Enter", { altKey: true });
  await p.settle();
  assert.equal(p.doc.querySelectorAll("#dlg dd")[1].textContent, `${HOME}/Docs`);
});

test("folderOf keeps the separator of a root", () => {
  const cases = [
    ["/home/kim/a.txt", "a.txt", "/home/kim"],
    ["/etc", "etc", "/"],
    ["C:\\Users\\kim", "kim", "C:\\Users"],
    ["C:\\pagefile.sys", "pagefile.sys", "C:\\"],
  ];
  for (const [path, name, folder] of cases) assert.equal(folderOf(path, name), folder, path);
});
