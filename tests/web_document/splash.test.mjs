import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage } from "./pages.mjs";

const persian = {
  lang: "fa",
  dir: "rtl",
  title: "virirovoruz",
  n: "virirovoruz",
  e: "زیست\u200cبوم کلمو",
};
const english = (lang, dir) => ({
  lang,
  dir,
  title: "File Manager",
  n: "File Manager",
  e: "Kelmo",
});

const cases = [
  { klLang: "fa", expect: persian },
  { klLang: "fa-IR", expect: persian },
  { klLang: "FA", expect: persian },
  { klLang: "en", expect: english("en", "ltr") },
  { klLang: "en-US", expect: english("en", "ltr") },
  { klLang: "ar", expect: english("ar", "rtl") },
  { klLang: "AR-EG", expect: english("ar", "rtl") },
  { klLang: "de-CH", navigator: "fa-IR", expect: english("de", "ltr") },
  // An empty page global leaves the choice to the browser's language.
  { klLang: "", navigator: "fa-IR", expect: persian },
  { klLang: "", navigator: "en-GB", expect: english("en", "ltr") },
  { navigator: "ar-SA", expect: english("ar", "rtl") },
  // Nothing known at all: Persian.
  { klLang: "", navigator: "", expect: persian },
];

for (const c of cases) {
  test(`splash language: __KL_LANG ${JSON.stringify(c.klLang)}, browser ${JSON.stringify(c.navigator)}`, async () => {
    const globals = c.klLang === undefined ? {} : { __KL_LANG: c.klLang };
    const { window, errors } = await openPage("splash.html", {
      globals,
      language: c.navigator ?? "",
    });
    const doc = window.document;
    assert.deepEqual(
      {
        lang: doc.documentElement.lang,
        dir: doc.documentElement.dir,
        title: doc.title,
        n: doc.getElementById("n").textContent,
        e: doc.getElementById("e").textContent,
      },
      c.expect,
    );
    assert.deepEqual(errors, []);
  });
}

test("splash layout: the mark, heading and subline in wrap, then the bar with its runner", async () => {
  const { window } = await openPage("splash.html", { globals: { __KL_LANG: "fa" } });
  const doc = window.document;
  const blocks = [...doc.body.children].filter((el) => el.tagName !== "SCRIPT");
  assert.deepEqual(
    blocks.map((el) => el.id),
    ["wrap", "bar"],
  );
  const wrap = doc.getElementById("wrap");
  assert.deepEqual(
    [...wrap.children].map((el) => `${el.tagName}#${el.id}`),
    ["IMG#mark", "H1#n", "SMALL#e"],
  );
  assert.equal(doc.getElementById("mark").getAttribute("src"), "icon.png");
  assert.equal(doc.getElementById("mark").getAttribute("alt"), "");
  assert.deepEqual(
    [...doc.getElementById("bar").children].map((el) => el.tagName),
    ["I"],
  );
});

test("splash loads only icon.png and vazirmatn.woff2", async () => {
  const { window } = await openPage("splash.html");
  const doc = window.document;
  const addresses = [...doc.querySelectorAll("[src], [href]")].map(
    (el) => el.getAttribute("src") ?? el.getAttribute("href"),
  );
  const css = [...doc.querySelectorAll("style")].map((el) => el.textContent).join("\n");
  const urls = [...css.matchAll(/url\(["']?([^"')]+)/g)].map((m) => m[1]);
  assert.deepEqual([...addresses, ...urls].sort(), ["icon.png", "vazirmatn.woff2"]);
  assert.equal(doc.querySelectorAll("link, script[src]").length, 0);
});

test("splash styles: page, wrap, heading, bar and runner", async () => {
  const { window } = await openPage("splash.html", { globals: { __KL_LANG: "fa" } });
  const doc = window.document;
  const style = (id) => window.getComputedStyle(doc.getElementById(id));
  assert.equal(window.getComputedStyle(doc.body).overflow, "hidden");
  assert.equal(window.getComputedStyle(doc.body).color, "rgb(255, 255, 255)");
  assert.equal(style("wrap").opacity, "0");
  assert.equal(style("wrap").flexDirection, "column");
  assert.equal(style("wrap").gap, "14px");
  assert.equal(style("mark").width, "112px");
  assert.equal(style("n").fontSize, "34px");
  assert.equal(style("n").fontWeight, "800");
  assert.equal(style("n").letterSpacing, "0");
  assert.equal(style("bar").width, "180px");
  assert.equal(style("bar").height, "3px");
  assert.equal(style("bar").bottom, "34px");
  assert.equal(style("bar").overflow, "hidden");
  const runner = window.getComputedStyle(doc.querySelector("#bar i"));
  assert.equal(runner.width, "40%");
  assert.equal(runner.height, "100%");
});

test("splash heading gets its letter spacing in a left-to-right document", async () => {
  const { window } = await openPage("splash.html", { globals: { __KL_LANG: "en" } });
  const spacing = window.getComputedStyle(window.document.getElementById("n")).letterSpacing;
  assert.match(spacing, /^0?\.01em$/);
});

test("splash animations: fade in over 0.6 s after 0.05 s, runner loops every 1.1 s", async () => {
  const { window } = await openPage("splash.html");
  const rules = [...window.document.styleSheets[0].cssRules];
  const rule = (selector) => rules.find((r) => r.selectorText === selector);
  assert.equal(rule("#wrap").style.getPropertyValue("animation"), "in .6s ease-out .05s forwards");
  assert.equal(rule("#bar i").style.getPropertyValue("animation"), "run 1.1s ease-in-out infinite");
  const keyframes = (name) => rules.find((r) => r.name === name);
  assert.deepEqual(
    [...keyframes("in").cssRules].map((k) => k.style.opacity),
    ["0", "1"],
  );
  assert.deepEqual(
    [...keyframes("run").cssRules].map((k) => k.style.left),
    ["-40%", "100%"],
  );
});
