"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { entry, folder } = require("./page_fixture.js");
const {
  formatSize,
  formatDate,
  formatNumber,
  typeName,
  fileKind,
} = require("../../web/app/format.js");

test("sizes pick the unit and the decimals", () => {
  const cases = [
    [0, "en", "0 bytes"],
    [1023, "en", "1,023 bytes"],
    [1024, "en", "1.0 KB"],
    [1536, "en", "1.5 KB"],
    [10240, "en", "10 KB"],
    [5 * 1024 ** 2 + 300 * 1024, "en", "5.3 MB"],
    [3 * 1024 ** 3, "de", "3.0 GB"],
    [2048 * 1024 ** 4, "en", "2,048 TB"],
    [1536, "fa", "۱٫۵ کیلوبایت"],
    [12, "de", "12 Bytes"],
  ];
  for (const [bytes, lang, want] of cases)
    assert.equal(formatSize(bytes, lang), want, `${bytes} ${lang}`);
});

test("numbers use the digits of the language", () => {
  assert.equal(formatNumber(20000, "en"), "20,000");
  assert.equal(formatNumber(25, "fa"), "۲۵");
});

test("dates: Persian calendar in fa, locale order elsewhere, nothing for 0", () => {
  // 2023-11-14 22:13 UTC (the test runs with TZ=UTC).
  const t = 1700000000;
  assert.equal(formatDate(t, "en"), "14/11/2023, 22:13");
  assert.equal(formatDate(t, "de"), "14.11.2023, 22:13");
  const fa = formatDate(t, "fa");
  for (const part of ["۱۴۰۲", "۰۸", "۲۳", "۲۲:۱۳"])
    assert.ok(fa.includes(part), `${fa} lacks ${part}`);
  assert.equal(formatDate(0, "en"), "");
  assert.equal(formatDate(8.64e15, "en"), "");
});

test("type names and icon kinds", () => {
  assert.equal(typeName(folder("/a/Photos.old"), "en"), "File folder");
  assert.equal(typeName(entry("/a/x.tar.gz"), "en"), "GZ file");
  assert.equal(typeName(entry("/a/x.pdf"), "de"), "PDF-Datei");
  assert.equal(typeName(entry("/a/Makefile"), "en"), "File");
  assert.equal(typeName(entry("/a/.gitignore"), "fa"), "پرونده");
  const kinds = [
    ["a.JPG", "image"],
    ["a.mkv", "video"],
    ["a.opus", "audio"],
    ["a.zst", "archive"],
    ["a.ps1", "code"],
    ["a.csv", "doc"],
    ["a.appimage", "app"],
    ["a.xyz", "file"],
    ["noext", "file"],
  ];
  for (const [name, kind] of kinds) {
    const e = entry(`/a/${name}`);
    e.ext = e.ext.toUpperCase();
    assert.equal(fileKind(e).kind, kind, name);
  }
});
