// The order of the list: folders first, then by the chosen key.
"use strict";

const { cached, typeName } = require("./format.js");
const { localeOf } = require("./texts.js");

const SORT_KEYS = ["name", "modified", "type", "size"];
const DEFAULT_SORT = ["name", 1];

function validSort(value) {
  return Array.isArray(value) && SORT_KEYS.includes(value[0]) && (value[1] === 1 || value[1] === -1)
    ? [value[0], value[1]]
    : DEFAULT_SORT.slice();
}

// The same key again flips the direction; a new key starts where people
// usually want it: newest and largest first, names and types A to Z.
function nextSort(sort, key) {
  if (sort[0] === key) return [key, -sort[1]];
  return [key, key === "modified" || key === "size" ? -1 : 1];
}

const collator = (lang) =>
  cached(
    `c:${lang}`,
    () => new Intl.Collator(localeOf(lang), { numeric: true, sensitivity: "base" }),
  );

// Comparing with the collator is the slow step in big folders. Names of
// printable ASCII alone get keys instead, whose plain comparison gives the
// collator's order: each character's rank among them by the collator (case
// ignored), and each digit run by its value (leading zeros ignored, a longer
// run the greater). The ranks come from the collator itself, once a language.
function plainKeyTable(lang) {
  return cached(`k:${lang}`, () => {
    const compare = collator(lang).compare;
    const chars = [];
    for (let code = 0x20; code < 0x7f; code++) {
      const ch = String.fromCharCode(code);
      if (ch < "1" || ch > "9") chars.push(ch);
    }
    chars.sort(compare);
    const rank = new Uint16Array(0x80);
    let next = 0x100;
    chars.forEach((ch, i) => {
      if (i > 0 && compare(chars[i - 1], ch) !== 0) next++;
      rank[ch.charCodeAt(0)] = next;
    });
    // Digit runs stand where "0" does: nothing may sort among the digits.
    const between = chars.some((ch) => ch !== "0" && compare(ch, "0") > 0 && compare(ch, "9") < 0);
    return between ? null : { rank, digits: rank[0x30] };
  });
}

const isDigit = (code) => code >= 0x30 && code <= 0x39;
let keyCodes = new Uint16Array(1 << 12);
// The codes as one text, taken a few thousand at a time: each code is an
// argument of String.fromCharCode.
function textOfCodes(codes) {
  const parts = [];
  for (let at = 0; at < codes.length; at += 8192)
    parts.push(String.fromCharCode.apply(null, codes.subarray(at, at + 8192)));
  return parts.join("");
}

// Each row's key (row.plain) from its text (row.key); false, with no key
// set, when one text is not plain ASCII or holds a run of digits too long
// for the collator to take as one number. The keys are written one after
// another into one buffer, each key then a part of its text.
function setPlainKeys(rows, table) {
  const { rank, digits } = table;
  const ends = new Uint32Array(rows.length);
  let n = 0;
  for (let r = 0; r < rows.length; r++) {
    const text = rows[r].key;
    // A key is at most three codes a character (a digit alone is three).
    if (n + 3 * text.length > keyCodes.length) {
      const grown = new Uint16Array(Math.max(2 * keyCodes.length, n + 3 * text.length));
      grown.set(keyCodes.subarray(0, n));
      keyCodes = grown;
    }
    for (let i = 0; i < text.length;) {
      const code = text.charCodeAt(i);
      if (code < 0x20 || code >= 0x7f) return false;
      if (!isDigit(code)) {
        keyCodes[n++] = rank[code];
        i++;
        continue;
      }
      let end = i;
      while (end < text.length && isDigit(text.charCodeAt(end))) end++;
      while (i < end - 1 && text.charCodeAt(i) === 0x30) i++;
      if (end - i > 100) return false;
      keyCodes[n++] = digits;
      keyCodes[n++] = 0x20 + end - i;
      while (i < end) keyCodes[n++] = text.charCodeAt(i++);
    }
    ends[r] = n;
  }
  const all = textOfCodes(keyCodes.subarray(0, n));
  for (let r = 0, start = 0; r < rows.length; start = ends[r++])
    rows[r].plain = all.substring(start, ends[r]);
  return true;
}

// Folders first in both directions; ties keep the order of the entries.
// Each group is sorted on its own over precomputed keys, which keeps the
// comparison (the slow part in big folders) down to the key alone.
function sortEntries(entries, sort, lang) {
  const [key, dir] = sort;
  const byText = key === "name" || key === "type";
  const compareText = collator(lang).compare;
  const keyOf =
    key === "name"
      ? (entry) => String(entry.name ?? "")
      : key === "type"
        ? (entry) => typeName(entry, lang)
        : (entry) => Number(entry[key]) || 0;
  const folders = [];
  const files = [];
  entries.forEach((entry, index) => {
    (entry.dir === true ? folders : files).push({ entry, index, key: keyOf(entry) });
  });
  const table = byText ? plainKeyTable(lang) : null;
  const plain = table !== null && setPlainKeys(folders, table) && setPlainKeys(files, table);
  const order = plain
    ? (a, b) => (a.plain < b.plain ? -dir : a.plain > b.plain ? dir : a.index - b.index)
    : byText
      ? (a, b) => compareText(a.key, b.key) * dir || a.index - b.index
      : (a, b) => (a.key < b.key ? -dir : a.key > b.key ? dir : a.index - b.index);
  folders.sort(order);
  files.sort(order);
  const out = new Array(entries.length);
  let i = 0;
  for (const row of folders) out[i++] = row.entry;
  for (const row of files) out[i++] = row.entry;
  return out;
}

module.exports = { SORT_KEYS, DEFAULT_SORT, validSort, nextSort, sortEntries };
