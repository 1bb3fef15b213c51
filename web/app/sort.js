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
  const order = byText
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
