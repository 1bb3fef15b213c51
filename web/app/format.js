// Numbers, sizes and dates in the language's locale; type names and the
// kinds of files.
"use strict";

const { translate, translateMarkup, localeOf } = require("./texts.js");
const { escapeHtml } = require("./markup.js");

const PERSIAN_DATES = "fa-IR-u-ca-persian";

const formatterCache = new Map();
function cached(key, make) {
  let value = formatterCache.get(key);
  if (!value) {
    value = make();
    formatterCache.set(key, value);
  }
  return value;
}

function formatNumber(value, lang, decimals = 0) {
  const fmt = cached(
    `n:${lang}:${decimals}`,
    () =>
      new Intl.NumberFormat(localeOf(lang), {
        minimumFractionDigits: decimals,
        maximumFractionDigits: decimals,
      }),
  );
  return fmt.format(value);
}

function formatSize(bytes, lang) {
  const units = translate(lang, "units");
  let value = Number(bytes) || 0;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const decimals = unit === 0 ? 0 : value < 10 ? 1 : 0;
  return `${formatNumber(value, lang, decimals)} ${units[unit]}`;
}

function formatDate(seconds, lang) {
  if (!seconds) return "";
  try {
    const fmt = cached(
      `d:${lang}`,
      () =>
        new Intl.DateTimeFormat(lang === "fa" ? PERSIAN_DATES : localeOf(lang), {
          year: "numeric",
          month: "2-digit",
          day: "2-digit",
          hour: "2-digit",
          minute: "2-digit",
          hourCycle: "h23",
        }),
    );
    return fmt.format(new Date(Number(seconds) * 1000));
  } catch {
    return "";
  }
}

function typeName(entry, lang) {
  if (entry.dir) return translate(lang, "folder");
  if (entry.ext) return translate(lang, "fileOf", { x: String(entry.ext).toUpperCase() });
  return translate(lang, "file");
}

// The type name for the screen, its extension isolated.
function typeMarkup(entry, lang) {
  if (!entry.dir && entry.ext)
    return translateMarkup(lang, "fileOf", { x: String(entry.ext).toUpperCase() });
  return escapeHtml(typeName(entry, lang));
}

// The last four doc extensions are the platform's own document formats.
const KINDS = [
  ["image", "#2f9e44", "png jpg jpeg gif webp bmp svg avif ico tif tiff heic"],
  ["video", "#c2255c", "mp4 mkv webm avi mov wmv m4v"],
  ["audio", "#7048e8", "mp3 ogg wav flac m4a aac opus"],
  ["archive", "#a66a00", "zip rar 7z tar gz bz2 xz zst tgz"],
  [
    "code",
    "#1c7ed6",
    "js mjs ts py rs go c h cpp java cs php rb sh ps1 bat json xml yml yaml toml htm html css sql",
  ],
  [
    "doc",
    "#1971c2",
    "txt md pdf doc docx odt rtf xls xlsx ods csv ppt pptx odp kdoc ksheet kslide knote",
  ],
  ["app", "#495057", "exe msi appimage deb rpm apk dmg"],
];
const KIND_OF_EXT = new Map();
for (const [kind, colour, exts] of KINDS) {
  for (const ext of exts.split(" "))
    if (!KIND_OF_EXT.has(ext)) KIND_OF_EXT.set(ext, { kind, colour });
}
const OTHER_KIND = { kind: "file", colour: "#868e96" };

const fileKind = (entry) => KIND_OF_EXT.get(String(entry.ext || "").toLowerCase()) || OTHER_KIND;

module.exports = { cached, formatNumber, formatSize, formatDate, typeName, typeMarkup, fileKind };
