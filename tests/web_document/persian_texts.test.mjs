// The zero-width non-joiners (U+200C) of the program's Persian texts: after
// the verb prefix می, before the plural suffixes ها / های, and inside the
// compounds that take one. Every text the program shows in Persian lives in
// one of the sources scanned below.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const ZWNJ = "\u200c";

function sourcesUnder(folder, pattern) {
  return fs
    .readdirSync(path.join(root, folder), { recursive: true })
    .filter((name) => pattern.test(name))
    .map((name) => path.join(folder, name));
}

const sources = [
  ...sourcesUnder("web", /\.(js|html|css)$/),
  ...sourcesUnder("src", /\.(cpp|hpp)$/),
  ...sourcesUnder("framework", /\.(cpp|hpp|js)$/),
];
const text = Object.fromEntries(
  sources.map((file) => [file, fs.readFileSync(path.join(root, file), "utf8")]),
);

const APP = "web/app/texts.js";
const INDEX = "web/assets/index.html";
const SPLASH = "web/assets/splash.html";
const OFFLINE = "web/offline/offline.html";

// Each word as the program must spell it, and where it stands.
const WORDS = [
  ["می\u200cگرداند", [INDEX]],
  ["می\u200cکند", [INDEX]],
  ["می\u200cفرستد", [INDEX]],
  ["می\u200cرود", [APP]],
  ["می\u200cکوشیم", [OFFLINE]],
  ["پرونده\u200cها", [INDEX]],
  ["پوشه\u200cهایِ", [INDEX]],
  ["پرونده\u200cهایِ", [APP]],
  ["نتیجه\u200cهایِ", [APP]],
  ["دیسک\u200cها", [APP]],
  ["بارگیری\u200cها", [APP]],
  ["آهنگ\u200cها", [APP]],
  ["ویژگی\u200cها", [APP]],
  ["پیش\u200cنمایش", [APP]],
  ["پیش\u200cنمایشی", [APP]],
  ["فقط\u200cخواندنی", [APP]],
  ["زیست\u200cبوم", [SPLASH]],
  ["جابه\u200cجا", [APP, INDEX]],
];

for (const [word, files] of WORDS) {
  test(`${word.replaceAll(ZWNJ, "+")} is spelled with its non-joiner`, () => {
    for (const file of files) assert.ok(text[file].includes(word), `${file} lacks ${word}`);
    const joined = word.replaceAll(ZWNJ, "");
    for (const file of sources)
      assert.ok(!text[file].includes(joined), `${file} spells ${joined} without it`);
  });
}

// A non-joiner stands only where it changes the shape: between a letter that
// joins the next one and a further letter. After ا د ذ ر ز ژ و (سندها,
// تصویرها) it would change nothing and is left out.
test("no non-joiner stands where it changes nothing", () => {
  const joinsNext = /[بپتثجچحخسشصضطظعغفقکگلمنهیئ][\u064b-\u065f]*$/u;
  for (const file of sources) {
    const content = text[file];
    for (let at = content.indexOf(ZWNJ); at !== -1; at = content.indexOf(ZWNJ, at + 1)) {
      const before = content.slice(Math.max(0, at - 3), at);
      const after = content[at + 1] ?? "";
      assert.match(before, joinsNext, `${file}: a non-joiner after «${before}»`);
      assert.match(after, /\p{Script=Arabic}/u, `${file}: a non-joiner before «${after}»`);
    }
  }
});
