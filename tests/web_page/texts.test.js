"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { MESSAGES, translate, pickLanguage } = require("../../web/app/texts.js");

test("the three tables hold the same 70 keys", () => {
  const keys = Object.keys(MESSAGES.en).sort();
  assert.equal(keys.length, 70);
  assert.deepEqual(Object.keys(MESSAGES.fa).sort(), keys);
  assert.deepEqual(Object.keys(MESSAGES.de).sort(), keys);
  for (const lang of ["en", "fa", "de"]) {
    assert.equal(MESSAGES[lang].units.length, 5, lang);
    assert.match(MESSAGES[lang].failed, /: $/, lang);
  }
});

test("lookup and placeholders", () => {
  const cases = [
    ["en", "items", { n: "3" }, "3 items"],
    ["de", "items", { n: "3" }, "3 Elemente"],
    ["fa", "copy", undefined, "رونوشت"],
    ["en", "items", {}, " items"],
    ["en", "items", undefined, "{n} items"],
    ["en", "filesDirs", { f: "2", d: "1" }, "2 files, 1 folders"],
    ["en", "results", { q: "rep" }, "Search results for «rep»"],
    ["en", "noSuchKey", { n: 1 }, "noSuchKey"],
    ["xx", "copy", undefined, "Copy"],
    ["de", "failed", undefined, "Fehlgeschlagen: "],
  ];
  for (const [lang, key, values, want] of cases)
    assert.equal(translate(lang, key, values), want, `${lang} ${key}`);
  assert.deepEqual(translate("en", "units", { n: 1 }), ["bytes", "KB", "MB", "GB", "TB"]);
});

test("language choice", () => {
  const cases = [
    [["de", "en-US", "fa-IR"], "de"],
    [["xx", "en", "en"], "xx"], // a stored code is taken as it is
    [[undefined, "EN-us", "de"], "en"],
    [[undefined, "", "de-CH"], "de"],
    [[undefined, undefined, undefined], "fa"],
    [[undefined, "ar", "en"], "fa"],
  ];
  for (const [args, want] of cases) assert.equal(pickLanguage(...args), want, JSON.stringify(args));
});
