"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { entry, folder } = require("./page_fixture.js");
const { breadcrumbs, joinPath } = require("../../web/app/navigation.js");
const { sortEntries, nextSort, validSort } = require("../../web/app/sort.js");
const { clickSelection, moveTarget, typeAheadIndex } = require("../../web/app/selection.js");
const { nameSelectionEnd } = require("../../web/app/dialogs.js");
const { menuPosition } = require("../../web/app/menus.js");
const { visibleLines, quickFilter } = require("../../web/app/list.js");

test("breadcrumbs with the backslash", () => {
  assert.deepEqual(breadcrumbs("C:\\Users\\Kim\\", "\\"), [
    { label: "C:", path: "C:\\" },
    { label: "Users", path: "C:\\Users" },
    { label: "Kim", path: "C:\\Users\\Kim" },
  ]);
  assert.deepEqual(breadcrumbs("C:\\", "\\"), [{ label: "C:", path: "C:\\" }]);
});

test("breadcrumbs with the slash", () => {
  assert.deepEqual(breadcrumbs("/", "/"), [{ label: "/", path: "/" }]);
  assert.deepEqual(breadcrumbs("/home//kim/", "/"), [
    { label: "/", path: "/" },
    { label: "home", path: "/home" },
    { label: "kim", path: "/home/kim" },
  ]);
});

test("joining a name to a folder", () => {
  assert.equal(joinPath("C:\\Users\\", "a.txt", "\\"), "C:\\Users\\a.txt");
  assert.equal(joinPath("/", "a", "/"), "/a");
  assert.equal(joinPath("/home/kim//", "New folder", "/"), "/home/kim/New folder");
});

const names = (list) => list.map((e) => e.name);

test("sorting: folders first both ways, digit runs as numbers, case ignored, ties stable", () => {
  const list = [
    entry("/d/file10.txt"),
    folder("/d/zeta"),
    entry("/d/File2.txt"),
    entry("/d/file2.txt"),
    folder("/d/Alpha"),
  ];
  assert.deepEqual(names(sortEntries(list, ["name", 1], "en")), [
    "Alpha",
    "zeta",
    "File2.txt",
    "file2.txt",
    "file10.txt",
  ]);
  assert.deepEqual(names(sortEntries(list, ["name", -1], "en")), [
    "zeta",
    "Alpha",
    "file10.txt",
    "File2.txt",
    "file2.txt",
  ]);
  const sized = [
    entry("/d/a", { size: 5 }),
    folder("/d/f"),
    entry("/d/b", { size: 50 }),
    entry("/d/c", { size: 5 }),
  ];
  assert.deepEqual(names(sortEntries(sized, ["size", -1], "en")), ["f", "b", "a", "c"]);
  assert.deepEqual(names(sortEntries(sized, ["size", 1], "en")), ["f", "a", "c", "b"]);
  const typed = [entry("/d/x.zip"), entry("/d/y.doc"), entry("/d/noext")];
  assert.deepEqual(names(sortEntries(typed, ["type", 1], "en")), ["y.doc", "noext", "x.zip"]);
  const accents = [entry("/d/Émile"), entry("/d/emile"), entry("/d/zeta")];
  assert.deepEqual(names(sortEntries(accents, ["name", 1], "de")), ["Émile", "emile", "zeta"]);
});

test("sorting plain names by their keys gives exactly the collator's order", () => {
  const { localeOf } = require("../../web/app/texts.js");
  const alphabet = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCXYZ[\\]^_`abcxyz{|}~0001";
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff;
  const list = [];
  for (let i = 0; i < 3000; i++) {
    let name = "";
    // Some long names, so that the keys outgrow their first buffer.
    for (let j = 1 + Math.floor(random() * (i % 7 ? 8 : 150)); j > 0; j--)
      name += alphabet[Math.floor(random() * alphabet.length)];
    list.push(i % 10 ? entry("/d/" + name) : folder("/d/" + name));
  }
  for (const lang of ["en", "de", "fa"]) {
    const compare = new Intl.Collator(localeOf(lang), { numeric: true, sensitivity: "base" })
      .compare;
    for (const dir of [1, -1]) {
      const byCollator = list
        .map((e, index) => ({ e, index }))
        .sort(
          (a, b) =>
            (b.e.dir === true) - (a.e.dir === true) ||
            compare(a.e.name, b.e.name) * dir ||
            a.index - b.index,
        )
        .map((row) => row.e.name);
      assert.deepEqual(names(sortEntries(list, ["name", dir], lang)), byCollator, `${lang} ${dir}`);
    }
  }
  // One name beyond ASCII, and the whole list goes by the collator.
  const mixed = [entry("/d/b10"), entry("/d/é"), entry("/d/B9"), entry("/d/a")];
  assert.deepEqual(names(sortEntries(mixed, ["name", 1], "de")), ["a", "B9", "b10", "é"]);
});

test("choosing a sort key", () => {
  const cases = [
    [["name", 1], "name", ["name", -1]],
    [["name", 1], "size", ["size", -1]],
    [["size", -1], "size", ["size", 1]],
    [["size", 1], "modified", ["modified", -1]],
    [["modified", -1], "type", ["type", 1]],
  ];
  for (const [from, key, want] of cases) assert.deepEqual(nextSort(from, key), want);
  assert.deepEqual(validSort(["size", -1]), ["size", -1]);
  for (const bad of [null, ["colour", 1], ["name", 2], "name"])
    assert.deepEqual(validSort(bad), ["name", 1]);
});

test("selection by clicks", () => {
  const rows = ["a", "b", "c", "d", "e"].map((n) => entry(`/d/${n}`));
  const paths = (r) => [...r.sel].map((p) => p.slice(3));
  let r = clickSelection(new Set(), null, rows, 1, {});
  assert.deepEqual([paths(r), r.anchor], [["b"], 1]);
  r = clickSelection(r.sel, r.anchor, rows, 3, { shift: true });
  assert.deepEqual([paths(r), r.anchor, r.lead], [["b", "c", "d"], 1, 3]);
  r = clickSelection(r.sel, r.anchor, rows, 0, { shift: true });
  assert.deepEqual([paths(r), r.anchor], [["a", "b"], 1]);
  r = clickSelection(r.sel, r.anchor, rows, 4, { ctrl: true });
  assert.deepEqual([paths(r), r.anchor], [["a", "b", "e"], 4]);
  r = clickSelection(r.sel, r.anchor, rows, 2, { shift: true, ctrl: true });
  assert.deepEqual([paths(r), r.anchor], [["a", "b", "e", "c", "d"], 4]);
  r = clickSelection(r.sel, r.anchor, rows, 0, { ctrl: true });
  assert.deepEqual([paths(r), r.anchor], [["b", "e", "c", "d"], 0]);
  r = clickSelection(r.sel, null, rows, 2, { shift: true });
  assert.deepEqual([paths(r), r.anchor], [["c"], 2]);
});

test("keyboard moves from the lead row", () => {
  const cases = [
    [null, "ArrowDown", 5, 0],
    [null, "ArrowUp", 5, 0],
    [2, "ArrowDown", 5, 3],
    [4, "ArrowDown", 5, 4],
    [0, "ArrowUp", 5, 0],
    [3, "Home", 5, 0],
    [1, "End", 5, 4],
  ];
  for (const [anchor, key, count, want] of cases)
    assert.equal(moveTarget(anchor, key, count), want, `${anchor} ${key}`);
});

test("type-ahead finds the first row by its first letter", () => {
  const rows = ["Notes", "apple", "Banana", "avocado"].map((n) => entry(`/d/${n}`));
  assert.equal(typeAheadIndex(rows, "A"), 1);
  assert.equal(typeAheadIndex(rows, "b"), 2);
  assert.equal(typeAheadIndex(rows, "z"), -1);
});

test("the name is selected up to its last dot", () => {
  const cases = [
    ["report.final.pdf", 12],
    [".gitignore", 10],
    ["Makefile", 8],
    ["a.", 1],
    ["", 0],
  ];
  for (const [name, end] of cases) assert.equal(nameSelectionEnd(name), end, name);
});

test("quick filter by name and hidden items", () => {
  const list = [entry("/d/Report.pdf"), entry("/d/.report"), entry("/d/notes")];
  assert.deepEqual(names(quickFilter(list, false, "REP")), ["Report.pdf"]);
  assert.deepEqual(names(quickFilter(list, true, "rep")), ["Report.pdf", ".report"]);
  assert.deepEqual(names(quickFilter(list, false, "")), ["Report.pdf", "notes"]);
});

test("menus stay inside the window", () => {
  assert.deepEqual(menuPosition(100, 100, 230, 200, 1280, 800), { left: 100, top: 100 });
  assert.deepEqual(menuPosition(1200, 700, 230, 200, 1280, 800), { left: 1044, top: 594 });
  assert.deepEqual(menuPosition(0, 0, 2000, 2000, 1280, 800), { left: 4, top: 4 });
});

test("only the lines near the viewport are drawn", () => {
  assert.deepEqual(visibleLines(0, 320, 32, 20000, 8), { first: 0, last: 18 });
  assert.deepEqual(visibleLines(32000, 320, 32, 20000, 8), { first: 992, last: 1018 });
  assert.deepEqual(visibleLines(0, 320, 32, 3, 8), { first: 0, last: 3 });
});
