// The File Manager page in the real program under Xvfb, on a real temporary
// home folder, driven by WebKitWebDriver through real clicks and keys: open,
// create, rename, copy and paste, move by drag, delete to the Trash, search,
// preview, the three languages, with the file system checked after each
// step, and screenshots of the light, dark and right-to-left faces.
// Keys are real WebDriver key presses. Mouse clicks are dispatched in the
// page: WebKitWebDriver's pointer lands about 80 px below its target in the
// program's window, so pointer actions would hit the wrong row.
// Usage: node --test file_manager.test.mjs with KELMO_PROGRAM set to the
// program; screenshots go to KELMO_SCREENSHOTS (default: a temporary folder).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { Key } from "selenium-webdriver";
import { launch } from "../e2e/harness.mjs";
import { realPointer } from "../e2e/pointer.mjs";

const program = process.env.KELMO_PROGRAM;
const PNG =
  "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGP438AARwzEcQB+ohfxXaFgBQAAAABJRU5ErkJggg==";

let session;
let driver;
let work;
let home;
let trash;
let shots;

const at = (...parts) => path.join(home, ...parts);
const exists = (p) => fs.existsSync(p);

const script = (source, ...args) => driver.executeScript(source, ...args);
const rowNames = () =>
  script("return [...document.querySelectorAll('#list .row b')].map((b) => b.textContent)");
const currentPath = () =>
  script(
    "return [...document.querySelectorAll('#crumbs .crumb')].map((c) => c.dataset.path).pop()",
  );
const statusText = () => script("return document.getElementById('status').textContent");
const toastText = () =>
  script("const t = document.getElementById('toast'); return t.hidden ? null : t.textContent");
const until = (what, fn, ms = 10000) => driver.wait(fn, ms, what);

async function waitForFolder(folder, names) {
  await until(
    `the list of ${folder}`,
    async () =>
      (await currentPath()) === folder &&
      JSON.stringify(await rowNames()) === JSON.stringify(names),
  );
}

// Mouse events on a row of the list, as a person's click or double-click
// makes them.
function mouse(name, types, init = {}) {
  return script(
    `
    const row = [...document.querySelectorAll('#list .row')].find((r) => r.querySelector('b').textContent === arguments[0]);
    if (!row) throw new Error('no row ' + arguments[0]);
    row.scrollIntoView({ block: 'nearest' });
    for (const type of arguments[1]) row.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, ...arguments[2] }));
    document.getElementById('main').focus();`,
    name,
    types,
    init,
  );
}
const click = (name, init) => mouse(name, ["mousedown", "mouseup", "click"], init);
const doubleClick = (name) =>
  mouse(name, ["mousedown", "mouseup", "click", "mousedown", "mouseup", "click", "dblclick"]);
const pressButton = (css) => script("document.querySelector(arguments[0]).click()", css);
const chooseMenuRow = (label) =>
  script(
    `
  const item = [...document.querySelectorAll('#menu .mi')].find((m) => m.textContent === arguments[0]);
  item.click();`,
    label,
  );

const press = (...keys) =>
  driver
    .actions()
    .sendKeys(...keys)
    .perform();
const chord = (modifiers, key) => {
  let actions = driver.actions();
  for (const m of modifiers) actions = actions.keyDown(m);
  actions = actions.sendKeys(key);
  for (const m of modifiers.slice().reverse()) actions = actions.keyUp(m);
  return actions.perform();
};

async function answerDialog(text) {
  await until("the dialog input has the focus", async () =>
    script("return document.activeElement === document.querySelector('#dlg .dlg-input')"),
  );
  await script("document.querySelector('#dlg .dlg-input').select()");
  await press(text, Key.ENTER);
  await until("the dialog closes", async () =>
    script("return document.getElementById('scrim').hidden"),
  );
}

// The screen as Xvfb holds it, grabbed by scrot: WebKitWebDriver's own
// screenshot never answers once the document is right to left.
async function screenshot(name) {
  const file = path.join(shots, `file-manager-${name}.png`);
  await driver.executeAsyncScript(
    "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));",
  );
  const grab = spawnSync("scrot", ["-o", file], {
    env: { ...process.env, DISPLAY: session.env.DISPLAY },
  });
  assert.equal(grab.status, 0, `scrot: ${grab.stderr}`);
  const bytes = fs.readFileSync(file);
  assert.ok(
    bytes.length > 1000 && bytes.subarray(1, 4).toString() === "PNG",
    `${file} is a picture`,
  );
}

before(async () => {
  assert.ok(program, "KELMO_PROGRAM names the program");
  work = fs.mkdtempSync(path.join(os.tmpdir(), "kelmo-e2e-page-"));
  home = path.join(work, "home");
  trash = path.join(work, "data", "Trash");
  shots = process.env.KELMO_SCREENSHOTS || path.join(work, "screenshots");
  fs.mkdirSync(shots, { recursive: true });
  for (const dir of ["Documents", "Music", "Pictures"]) fs.mkdirSync(at(dir), { recursive: true });
  fs.writeFileSync(at("notes.txt"), "hello page\nsecond line\n");
  fs.writeFileSync(at("photo.png"), Buffer.from(PNG, "base64"));
  fs.writeFileSync(at("Documents", "report.final.pdf"), "%PDF-1.4\n");
  session = await launch({
    binary: program,
    env: {
      HOME: home,
      XDG_RUNTIME_DIR: work,
      XDG_DATA_HOME: path.join(work, "data"),
      KELMO_SHARED_SIGNIN: "0",
      USERPROFILE: null,
    },
  });
  driver = session.driver;
  await driver.manage().setTimeouts({ script: 20000 });
  // English for the texts checked below; the choice is the page's own stored one.
  await until(
    "the page script runs",
    async () => script("return !!document.querySelector('#status span')"),
    20000,
  );
  await script("localStorage.clear(); localStorage.setItem('kl.fm.lang', '\"en\"')");
  await driver.navigate().refresh();
  await waitForFolder(home, ["Documents", "Music", "Pictures", "notes.txt", "photo.png"]);
  // The main window shows once the splash hands over to it.
  await until(
    "the main window shows",
    async () => script("return document.visibilityState === 'visible' && innerWidth > 0"),
    20000,
  );
});

after(async () => {
  await session?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

test("the home folder opens first, with its places, crumbs and status", async () => {
  assert.equal(await script("return document.documentElement.dir"), "ltr");
  assert.equal(
    await script("return document.querySelector('#side .place.cur').dataset.path"),
    home,
  );
  assert.equal(await statusText(), "5 items");
  assert.equal(await script("return document.title"), "File Manager");
});

test("a double-click opens a folder, Alt+Left comes back", async () => {
  await doubleClick("Documents");
  await waitForFolder(at("Documents"), ["report.final.pdf"]);
  await chord([Key.ALT], Key.ARROW_LEFT);
  await waitForFolder(home, ["Documents", "Music", "Pictures", "notes.txt", "photo.png"]);
});

test("the mouse's back and forward buttons go back and forward", async () => {
  const homeRows = ["Documents", "Music", "Pictures", "notes.txt", "photo.png"];
  await doubleClick("Documents");
  await waitForFolder(at("Documents"), ["report.final.pdf"]);
  const pointer = await realPointer(session);
  const row = await script(`const r = document.querySelector('#list .row').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2]`);
  // Pressed over a row: the side button goes back and selects nothing.
  pointer.click(row[0], row[1], 8);
  await waitForFolder(home, homeRows);
  pointer.clickHere(9);
  await waitForFolder(at("Documents"), ["report.final.pdf"]);
  assert.equal(await script("return document.querySelectorAll('#list .row.sel').length"), 0);
  pointer.clickHere(8);
  await waitForFolder(home, homeRows);
  assert.equal(await script("return document.querySelectorAll('#list .row.sel').length"), 0);
});

test("Ctrl+Shift+N makes a folder, F2 renames it", async () => {
  await click("notes.txt");
  await chord([Key.CONTROL, Key.SHIFT], "n");
  await answerDialog("Projects");
  await until("Projects listed", async () => (await rowNames()).includes("Projects"));
  assert.ok(fs.statSync(at("Projects")).isDirectory());
  await click("Projects");
  await press(Key.F2);
  await answerDialog("Work");
  await until("Work listed", async () => (await rowNames()).includes("Work"));
  assert.ok(fs.statSync(at("Work")).isDirectory());
  assert.equal(exists(at("Projects")), false);
});

test("Copy and Paste into another folder copies the file", async () => {
  await click("notes.txt");
  await chord([Key.CONTROL], "c");
  await doubleClick("Work");
  await waitForFolder(at("Work"), []);
  await script("document.getElementById('main').focus()");
  await chord([Key.CONTROL], "v");
  await waitForFolder(at("Work"), ["notes.txt"]);
  assert.equal(fs.readFileSync(at("Work", "notes.txt"), "utf8"), "hello page\nsecond line\n");
  assert.ok(exists(at("notes.txt")));
  assert.equal(await toastText(), "1 item(s) pasted.");
  await script("document.getElementById('back').click()");
  await until("home again", async () => (await currentPath()) === home);
});

test("dragging a file onto a folder moves it", async () => {
  await until("photo.png listed", async () => (await rowNames()).includes("photo.png"));
  // WebDriver has no HTML drag and drop; the page's own drag events carry it.
  await script(`
    const rowOf = (name) => [...document.querySelectorAll('#list .row')].find((r) => r.querySelector('b').textContent === name);
    const data = new DataTransfer();
    const fire = (type, target) => target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data }));
    fire('dragstart', rowOf('photo.png'));
    fire('dragover', rowOf('Work'));
    fire('drop', rowOf('Work'));
    fire('dragend', rowOf('photo.png'));`);
  await until("photo.png gone from home", async () => !(await rowNames()).includes("photo.png"));
  assert.ok(exists(at("Work", "photo.png")));
  assert.equal(exists(at("photo.png")), false);
  assert.equal(await toastText(), "1 item(s) moved.");
});

test("Delete sends the file to the Trash after the confirmation", async () => {
  await click("notes.txt");
  await press(Key.DELETE);
  await until("the confirmation", async () =>
    script(
      "return document.querySelector('#dlg .dlg-title, #dlg h2').textContent === 'Move to the Recycle Bin?'",
    ),
  );
  await pressButton('#dlg button[data-act="ok"]');
  await until("notes.txt gone", async () => !(await rowNames()).includes("notes.txt"));
  assert.equal(exists(at("notes.txt")), false);
  assert.ok(exists(path.join(trash, "files", "notes.txt")), "in the Trash");
  assert.ok(exists(path.join(trash, "info", "notes.txt.trashinfo")));
  assert.equal(await toastText(), "1 item(s) moved to the Recycle Bin.");
});

test("search shows the quick filter at once and the name search below the folder after the delay", async () => {
  await chord([Key.CONTROL], "f");
  assert.equal(await script("return document.activeElement.id"), "q");
  await press("pho");
  await until(
    "the search results",
    async () =>
      JSON.stringify(await rowNames()) === '["photo.png"]' &&
      (await statusText()) === "Search results for «pho» — 1 items",
  );
  await click("photo.png");
  await until("the picture preview", async () =>
    script(
      "const img = document.querySelector('#preview img'); return !!img && img.src.startsWith('data:image/png;base64,') && img.naturalWidth === 4",
    ),
  );
  await screenshot("search-and-picture");
  await chord([Key.CONTROL], "f");
  await script("document.getElementById('q').select()");
  await press(Key.BACK_SPACE);
  await waitForFolder(home, ["Documents", "Music", "Pictures", "Work"]);
});

test("Escape and the search field's own clear button list the folder again", async () => {
  const folder = ["Documents", "Music", "Pictures", "Work"];
  const searchPho = async () => {
    await chord([Key.CONTROL], "f");
    await press("pho");
    await until(
      "the search results",
      async () => (await statusText()) === "Search results for «pho» — 1 items",
    );
  };
  await searchPho();
  await press(Key.ESCAPE);
  await waitForFolder(home, folder);
  assert.equal(await statusText(), "4 items");
  assert.equal(await script("return document.getElementById('q').value"), "");
  await searchPho();
  const pointer = await realPointer(session);
  const box = await script(
    "const r = document.getElementById('q').getBoundingClientRect(); return [r.right, r.top + r.height / 2]",
  );
  pointer.click(box[0] - 6, box[1]);
  await waitForFolder(home, folder);
  assert.equal(await statusText(), "4 items");
  assert.equal(await script("return document.getElementById('q').value"), "");
});

test("the preview pane shows the beginning of a text file", async () => {
  await doubleClick("Work");
  await waitForFolder(at("Work"), ["notes.txt", "photo.png"]);
  await click("notes.txt");
  await until("the text preview", async () =>
    script(
      "const pre = document.querySelector('#preview pre'); return !!pre && pre.textContent === 'hello page\\nsecond line\\n'",
    ),
  );
  assert.equal(
    await script("return document.querySelector('#preview .pv-title').textContent"),
    "notes.txt",
  );
});

test("Alt+Enter shows the properties of a folder with its totals", async () => {
  await script("document.getElementById('up').click()");
  await waitForFolder(home, ["Documents", "Music", "Pictures", "Work"]);
  await click("Work");
  await chord([Key.ALT], Key.ENTER);
  await until("the properties", async () =>
    script("return !document.getElementById('scrim').hidden"),
  );
  const details = await script(
    "return [...document.querySelectorAll('#dlg dd')].map((d) => d.textContent)",
  );
  assert.equal(await script("return document.querySelector('#dlg h2').textContent"), "Work");
  assert.deepEqual(details.slice(0, 4), ["File folder", home, "96 bytes", "2 files, 0 folders"]);
  await press(Key.ESCAPE);
  await until("closed", async () => script("return document.getElementById('scrim').hidden"));
  await doubleClick("Work");
  await waitForFolder(at("Work"), ["notes.txt", "photo.png"]);
  await click("notes.txt");
});

test("the View menu switches to Persian, right to left, and back to English", async () => {
  await pressButton('#cmdbar button[data-cmd="view"]');
  await chooseMenuRow("فارسی");
  await until(
    "right to left",
    async () => (await script("return document.documentElement.dir")) === "rtl",
  );
  assert.equal(await script("return document.title"), "virirovoruz");
  assert.equal(await statusText(), "۲ مورد۱ گزیده · ۲۳ بایت");
  assert.equal(await script("return localStorage.getItem('kl.fm.lang')"), '"fa"');
  await screenshot("rtl");
  await pressButton('#cmdbar button[data-cmd="view"]');
  await chooseMenuRow("English");
  await until(
    "left to right",
    async () => (await script("return document.documentElement.dir")) === "ltr",
  );
  assert.equal(await statusText(), "2 items1 selected · 23 bytes");
});

test("in Persian a Latin search text and the count keep their places in the sentence", async () => {
  await pressButton('#cmdbar button[data-cmd="view"]');
  await chooseMenuRow("فارسی");
  await until(
    "right to left",
    async () => (await script("return document.documentElement.dir")) === "rtl",
  );
  await chord([Key.CONTROL], "f");
  await press("pho");
  await until(
    "the search results",
    async () => (await statusText()) === "نتیجه\u200cهایِ جستوجو برایِ «pho» — ۱ مورد",
  );
  // Where WebKit draws the search text and the count: reading right to
  // left, the count comes after the quoted text, so it lies to its left.
  const [text, count] = await script(`
    const rectOf = (part) => {
      const walk = document.createTreeWalker(document.getElementById('status'), NodeFilter.SHOW_TEXT);
      for (let node = walk.nextNode(); node; node = walk.nextNode()) {
        const at = node.data.indexOf(part);
        if (at < 0) continue;
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + part.length);
        const r = range.getBoundingClientRect();
        return [r.left, r.right];
      }
      return null;
    };
    return [rectOf('pho'), rectOf('۱')];`);
  assert.ok(count[1] <= text[0], `the count ${count} lies left of the search text ${text}`);
  await press(Key.ESCAPE);
  await until("the folder again", async () => (await statusText()) === "۲ مورد");
  await pressButton('#cmdbar button[data-cmd="view"]');
  await chooseMenuRow("English");
  await until(
    "left to right",
    async () => (await script("return document.documentElement.dir")) === "ltr",
  );
});

test("light and dark palettes", async () => {
  await script("document.documentElement.dataset.theme = 'light'");
  assert.equal(
    await script("return getComputedStyle(document.body).backgroundColor"),
    "rgb(243, 243, 243)",
  );
  await screenshot("light");
  await script("document.documentElement.dataset.theme = 'dark'");
  assert.equal(
    await script("return getComputedStyle(document.body).backgroundColor"),
    "rgb(31, 31, 31)",
  );
  await screenshot("dark");
  await script("delete document.documentElement.dataset.theme");
});

test("a narrow window shows icons only in the pane, no preview, and whole dates", async () => {
  const wide = await driver.manage().window().getRect();
  await driver.manage().window().setRect({ width: 820, height: 700 });
  try {
    await until("the narrow layout", async () => (await script("return innerWidth")) <= 860);
    assert.equal(await script("return document.getElementById('side').offsetWidth"), 60);
    assert.equal(await script("return document.getElementById('preview').offsetWidth"), 0);
    const cut = await script(`return [...document.querySelectorAll('#list .row .c-date')]
      .filter((c) => c.textContent && c.scrollWidth > c.clientWidth).map((c) => c.textContent)`);
    assert.deepEqual(cut, []);
    await screenshot("narrow");
  } finally {
    await driver.manage().window().setRect({ width: wide.width, height: wide.height });
  }
});

test("a path longer than the breadcrumb bar keeps the folder shown in sight", async () => {
  const deep = at("Deep", ...Array(8).fill("a folder with a rather long name"));
  fs.mkdirSync(deep, { recursive: true });
  await chord([Key.CONTROL], "l");
  await until("the address input", async () =>
    script("return document.activeElement.classList.contains('addr')"),
  );
  await press(deep, Key.ENTER);
  await waitForFolder(deep, []);
  const [last, bar] = await script(`const c = document.getElementById('crumbs');
    const r = [...c.querySelectorAll('.crumb')].pop().getBoundingClientRect();
    const b = c.getBoundingClientRect();
    return [[r.left, r.right], [b.left, b.right]]`);
  assert.ok(
    last[0] >= bar[0] && last[1] <= bar[1] + 0.5,
    `the last crumb ${last} lies inside the bar ${bar}`,
  );
  await script("document.getElementById('back').click()");
  await until("back where it was", async () => (await currentPath()) !== deep);
});

test("names and paths show every blank as it is", async () => {
  const folder = at("two  blanks");
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, " a  b.txt"), "x");
  await chord([Key.CONTROL], "l");
  await until("the address input", async () =>
    script("return document.activeElement.classList.contains('addr')"),
  );
  await script("document.activeElement.value = arguments[0]", folder);
  await press(Key.ENTER);
  await waitForFolder(folder, [" a  b.txt"]);
  // innerText is the text as WebKit lays it out, blanks collapsed or not.
  const shown = (css) => script("return document.querySelector(arguments[0]).innerText", css);
  assert.equal(await shown("#list .row b"), " a  b.txt");
  assert.equal(await shown("#crumbs .crumb:last-child"), "two  blanks");
  await click(" a  b.txt");
  await until("the preview", async () => (await shown("#preview .pv-title")) === " a  b.txt");
  await chord([Key.ALT], Key.ENTER);
  await until("the properties", async () =>
    script("return !document.getElementById('scrim').hidden"),
  );
  assert.equal(await shown("#dlg h2"), " a  b.txt");
  assert.equal(await shown("#dlg dd:nth-of-type(2)"), folder);
  await press(Key.ESCAPE);
  await until("closed", async () => script("return document.getElementById('scrim').hidden"));
  await pressButton('#cmdbar button[data-cmd="view"]');
  await chooseMenuRow("Large icons");
  await until("the icon view", async () =>
    script("return document.getElementById('main').classList.contains('grid')"),
  );
  assert.equal(await shown("#list .row b"), " a  b.txt");
  await pressButton('#cmdbar button[data-cmd="view"]');
  await chooseMenuRow("Details");
  await chord([Key.CONTROL], "f");
  await press("a  b");
  await until(
    "the search results",
    async () => (await shown("#status span")) === "Search results for «a  b» — 1 items",
  );
  await press(Key.ESCAPE);
  // The toast and the navigation pane show texts of the system (error
  // texts, drive names) that no file of the test can choose.
  const blanks = await script(`return ['#toast', '#side .pl', '.status > span']
    .map((css) => document.querySelector(css)).filter(Boolean).map((el) => getComputedStyle(el).whiteSpace)`);
  assert.deepEqual(blanks, ["pre-wrap", "pre", "pre"]);
});
