// The document and style sheet in a real WebKit: what jsdom cannot show
// (media queries, the colour scheme, light-dark(), layout).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { browserAvailable, servePages, setViewportWidth, startBrowser } from "./browser.mjs";

const skip = browserAvailable() ? false : "WebKitWebDriver, MiniBrowser or Xvfb is not installed";
const fontFile = process.env.KELMO_FONT_FILE;
const generatedDir = process.env.KELMO_GENERATED_DIR;

// The shell's two page globals, the IPC entry and the page API over it,
// answering a small home folder.
const shellStub = `window.__SHELL_IPC__ = { invoke: function (command) {
  var entry = function (name, dir) {
    return { name: name, path: "/home/user/" + name, dir: dir, size: dir ? 0 : 1536, modified: 1700000000000,
             hidden: false, readonly: false, ext: dir ? "" : name.split(".").pop() };
  };
  var answers = {
    fm_roots: { places: [{ id: "home", path: "/home/user" }], drives: [{ name: "/", path: "/" }], sep: "/" },
    fm_list: { path: "/home/user", parent: "/home", entries: [entry("Documents", true), entry("notes.txt", false)] }
  };
  return Promise.resolve(answers[command] === undefined ? null : answers[command]);
} };
window.__SHELL__ = { core: { invoke: window.__SHELL_IPC__.invoke } };`;

let pages;
before(async () => {
  if (!skip) pages = await servePages({ fontFile, generatedDir, shellStub });
});
after(() => pages && pages.server.close());

async function open(driver, address) {
  await driver.get(pages.origin + address);
  await driver.wait(
    async () => (await driver.executeScript("return document.readyState")) === "complete",
    10000,
  );
}

const style = (driver, selector, property) =>
  driver.executeScript(
    "var el = document.querySelector(arguments[0]); return el ? getComputedStyle(el)[arguments[1]] : null;",
    selector,
    property,
  );

const waitForList = (driver) =>
  driver.wait(
    async () =>
      (await driver.executeScript("return document.querySelectorAll('#list .row').length")) === 2,
    10000,
  );

describe("light system colour scheme", { skip }, () => {
  let browser;
  before(async () => {
    browser = await startBrowser();
    await setViewportWidth(browser.driver, 1200);
  });
  after(() => browser && browser.stop());

  test("in a browser only the landing card shows, and the body scrolls", async () => {
    const { driver } = browser;
    await open(driver, "/index.html");
    assert.equal(await style(driver, "#app", "display"), "none");
    assert.equal(await style(driver, "#landing", "display"), "block");
    assert.equal(await style(driver, "body", "overflowY"), "auto");
    assert.equal(await style(driver, "#landing .get", "backgroundColor"), "rgb(0, 95, 184)");
    // The card fits a window of ordinary height without a scroll bar.
    assert.equal(
      await driver.executeScript("return document.documentElement.scrollHeight <= innerHeight"),
      true,
    );
  });

  test("in the desktop shell the file manager shows in the light palette", async () => {
    const { driver } = browser;
    await open(driver, "/native/index.html");
    await waitForList(driver);
    assert.equal(await style(driver, "#landing", "display"), "none");
    assert.equal(await style(driver, "#app", "display"), "flex");
    assert.equal(await style(driver, "body", "backgroundColor"), "rgb(243, 243, 243)");
    assert.equal(await style(driver, ".side", "width"), "230px");
    assert.equal(await style(driver, ".row", "height"), "32px");
    assert.equal(
      await style(driver, "#app", "height"),
      await driver.executeScript("return innerHeight + 'px'"),
    );
  });

  test("the style sheet styles what the page script draws", async () => {
    const { driver } = browser;
    await open(driver, "/native/index.html");
    await waitForList(driver);
    // The place of the folder shown carries the selection fill.
    assert.equal(await style(driver, ".place.cur", "backgroundColor"), "rgb(204, 232, 255)");
    assert.equal(await style(driver, ".place.cur", "height"), "32px");
    assert.equal(await style(driver, ".cb:not(.lbl)", "paddingLeft"), "8px");
    assert.equal(await style(driver, ".cb.lbl", "paddingLeft"), "10px");
    assert.equal(await style(driver, ".cb", "height"), "32px");
    assert.equal(await style(driver, ".cb-sep", "height"), "22px");
    assert.equal(await style(driver, ".lhead", "position"), "sticky");
    assert.equal(await style(driver, ".row .fi", "width"), "20px");
    assert.equal(await style(driver, ".row .c-size", "fontVariantNumeric"), "tabular-nums");
    assert.equal(await style(driver, ".status", "height"), "28px");
    assert.equal(await style(driver, ".crumb", "paddingTop"), "4px");
  });

  test("the root's data-theme dark selects the dark palette", async () => {
    const { driver } = browser;
    await open(driver, "/native/index.html");
    await driver.executeScript("document.documentElement.dataset.theme = 'dark'");
    assert.equal(await style(driver, "body", "backgroundColor"), "rgb(31, 31, 31)");
    assert.equal(await style(driver, "body", "color"), "rgb(255, 255, 255)");
  });

  test("right to left, back and forward icons are mirrored, up and reload are not", async () => {
    const { driver } = browser;
    await open(driver, "/native/index.html");
    await waitForList(driver);
    const mirrored = "matrix(-1, 0, 0, 1, 0, 0)";
    await driver.executeScript("document.documentElement.dir = 'rtl'");
    assert.equal(await style(driver, "#back .i", "transform"), mirrored);
    assert.equal(await style(driver, "#fwd .i", "transform"), mirrored);
    assert.equal(await style(driver, "#up .i", "transform"), "none");
    assert.equal(await style(driver, "#reload .i", "transform"), "none");
    assert.equal(await style(driver, "#crumbs", "direction"), "ltr");
  });

  test("at 860 px the navigation pane shows icons only and the preview pane is gone", async () => {
    const { driver } = browser;
    await open(driver, "/native/index.html");
    await waitForList(driver);
    await driver.executeScript("document.getElementById('preview').hidden = false");
    await setViewportWidth(driver, 860);
    assert.equal(await driver.executeScript("return innerWidth"), 860);
    assert.equal(await style(driver, ".side", "width"), "60px");
    assert.equal(await style(driver, ".pl", "display"), "none");
    assert.equal(await style(driver, "#preview", "display"), "none");
    assert.equal(await style(driver, ".row .c-type", "display"), "none");
    assert.equal(await style(driver, ".row .c-size", "display"), "none");
    assert.match(await style(driver, ".row", "gridTemplateColumns"), / 120px$/);
    await setViewportWidth(driver, 861);
    assert.equal(await style(driver, ".side", "width"), "230px");
    assert.equal(await style(driver, "#preview", "display"), "block");
    await setViewportWidth(driver, 1200);
  });

  test("the splash page fades in, loads its font and runs its bar", async () => {
    const { driver } = browser;
    await open(driver, "/splash.html");
    await driver.wait(
      async () => (await style(driver, "#wrap", "opacity")) === "1",
      60000,
      "the splash did not fade in",
    );
    const fontLoaded = await driver.executeAsyncScript(
      "var done = arguments[0]; document.fonts.ready.then(function () { done(document.fonts.check('34px Vazirmatn')); });",
    );
    assert.equal(fontLoaded, true);
    assert.equal(await style(driver, "#bar i", "animationIterationCount"), "infinite");
    assert.equal(await style(driver, "#mark", "width"), "112px");
    assert.equal(
      await driver.executeScript("return document.getElementById('mark').naturalWidth"),
      256,
    );
  });
});

describe("dark system colour scheme", { skip }, () => {
  let browser;
  before(async () => {
    browser = await startBrowser({ dark: true });
  });
  after(() => browser && browser.stop());

  test("the page follows the system into the dark palette", async () => {
    const { driver } = browser;
    await open(driver, "/native/index.html");
    await waitForList(driver);
    assert.equal(
      await driver.executeScript("return matchMedia('(prefers-color-scheme: dark)').matches"),
      true,
    );
    assert.equal(await style(driver, "body", "backgroundColor"), "rgb(31, 31, 31)");
    assert.equal(await style(driver, ".main", "backgroundColor"), "rgb(39, 39, 39)");
  });

  test("the root's data-theme light keeps the light palette", async () => {
    const { driver } = browser;
    await open(driver, "/native/index.html");
    await driver.executeScript("document.documentElement.dataset.theme = 'light'");
    assert.equal(await style(driver, "body", "backgroundColor"), "rgb(243, 243, 243)");
    assert.equal(await style(driver, "body", "color"), "rgb(27, 27, 27)");
  });
});
