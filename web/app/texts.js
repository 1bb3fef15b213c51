// The page's words: the message tables of the three languages, the lookup
// `t` fills its texts from, and the choice of the language.
"use strict";

const { escapeHtml, isolate } = require("./markup.js");

const MESSAGES = {
  en: {
    title: "File Manager",
    back: "Back",
    forward: "Forward",
    up: "Up",
    refresh: "Refresh",
    search: "Search this folder",
    places: "Places",
    drives: "Drives",
    home: "Home",
    desktop: "Desktop",
    documents: "Documents",
    downloads: "Downloads",
    pictures: "Pictures",
    music: "Music",
    videos: "Videos",
    newFolder: "New folder",
    newFile: "New file",
    cut: "Cut",
    copy: "Copy",
    paste: "Paste",
    rename: "Rename",
    del: "Delete",
    props: "Properties",
    open: "Open",
    selectAll: "Select all",
    copyPath: "Copy as path",
    view: "View",
    details: "Details",
    icons: "Large icons",
    sort: "Sort",
    preview: "Preview pane",
    hidden: "Hidden items",
    name: "Name",
    modified: "Date modified",
    type: "Type",
    size: "Size",
    created: "Date created",
    location: "Location",
    contains: "Contains",
    folder: "File folder",
    file: "File",
    fileOf: "{x} file",
    filesDirs: "{f} files, {d} folders",
    readonly: "Read-only",
    yes: "Yes",
    no: "No",
    units: ["bytes", "KB", "MB", "GB", "TB"],
    items: "{n} items",
    selected: "{n} selected",
    loading: "Loading…",
    emptyFolder: "This folder is empty.",
    noResults: "No items match your search.",
    searching: "Searching…",
    results: "Search results for «{q}»",
    renameTitle: "Rename",
    newFolderName: "New folder",
    newFileName: "New file.txt",
    ok: "OK",
    cancel: "Cancel",
    close: "Close",
    delTitle: "Move to the Recycle Bin?",
    delBody: "{n} item(s) will go to the Recycle Bin and can be restored from there.",
    failed: "Failed: ",
    copied: "Path copied.",
    pasted: "{n} item(s) pasted.",
    moved: "{n} item(s) moved.",
    trashed: "{n} item(s) moved to the Recycle Bin.",
    cantPreview: "No preview available.",
    tooBig: "Too large to preview.",
    truncated: "(only the beginning of the file is shown)",
  },
  fa: {
    title: "virirovoruz",
    back: "بازگشت",
    forward: "پیش",
    up: "پوشهٔ بالاتر",
    refresh: "تازهسازی",
    search: "جستوجو در این پوشه",
    places: "جاها",
    drives: "دیسک‌ها",
    home: "خانه",
    desktop: "میزِ کار",
    documents: "سندها",
    downloads: "بارگیری‌ها",
    pictures: "تصویرها",
    music: "آهنگ‌ها",
    videos: "ویدیوها",
    newFolder: "پوشهٔ تازه",
    newFile: "پروندهٔ تازه",
    cut: "برش",
    copy: "رونوشت",
    paste: "چسباندن",
    rename: "تغییرِ نام",
    del: "به سطلِ بازیافت",
    props: "ویژگی‌ها",
    open: "گشودن",
    selectAll: "گزینشِ همه",
    copyPath: "رونوشتِ نشانی",
    view: "نما",
    details: "جزئیات",
    icons: "نمادهایِ بزرگ",
    sort: "ترتیب",
    preview: "پیش‌نمایش",
    hidden: "پرونده‌هایِ پنهان",
    name: "نام",
    modified: "تاریخِ تغییر",
    type: "گونه",
    size: "اندازه",
    created: "تاریخِ ساخت",
    location: "جا",
    contains: "دربردارنده",
    folder: "پوشه",
    file: "پرونده",
    fileOf: "پروندهٔ {x}",
    filesDirs: "{f} پرونده، {d} پوشه",
    readonly: "فقط‌خواندنی",
    yes: "آری",
    no: "نه",
    units: ["بایت", "کیلوبایت", "مگابایت", "گیگابایت", "ترابایت"],
    items: "{n} مورد",
    selected: "{n} گزیده",
    loading: "در حالِ خواندن…",
    emptyFolder: "این پوشه خالی است.",
    noResults: "چیزی یافت نشد.",
    searching: "در حالِ جستوجو…",
    results: "نتیجه‌هایِ جستوجو برایِ «{q}»",
    renameTitle: "تغییرِ نام",
    newFolderName: "پوشهٔ تازه",
    newFileName: "پروندهٔ تازه.txt",
    ok: "تأیید",
    cancel: "انصراف",
    close: "بستن",
    delTitle: "فرستادن به سطلِ بازیافت؟",
    delBody: "{n} مورد به سطلِ بازیافت می‌رود و از آنجا بازگرداندنی است.",
    failed: "انجام نشد: ",
    copied: "نشانی رونوشت شد.",
    pasted: "{n} مورد چسبانده شد.",
    moved: "{n} مورد جابه‌جا شد.",
    trashed: "{n} مورد به سطلِ بازیافت رفت.",
    cantPreview: "پیش‌نمایشی برایِ این پرونده نیست.",
    tooBig: "بزرگتر از آن است که پیش‌نمایش شود.",
    truncated: "(تنها آغازِ پرونده نشان داده شده است)",
  },
  de: {
    title: "Dateimanager",
    back: "Zurück",
    forward: "Vorwärts",
    up: "Nach oben",
    refresh: "Aktualisieren",
    search: "Diesen Ordner durchsuchen",
    places: "Orte",
    drives: "Laufwerke",
    home: "Start",
    desktop: "Desktop",
    documents: "Dokumente",
    downloads: "Downloads",
    pictures: "Bilder",
    music: "Musik",
    videos: "Videos",
    newFolder: "Neuer Ordner",
    newFile: "Neue Datei",
    cut: "Ausschneiden",
    copy: "Kopieren",
    paste: "Einfügen",
    rename: "Umbenennen",
    del: "Löschen",
    props: "Eigenschaften",
    open: "Öffnen",
    selectAll: "Alles auswählen",
    copyPath: "Als Pfad kopieren",
    view: "Ansicht",
    details: "Details",
    icons: "Große Symbole",
    sort: "Sortieren",
    preview: "Vorschaufenster",
    hidden: "Ausgeblendete Elemente",
    name: "Name",
    modified: "Änderungsdatum",
    type: "Typ",
    size: "Größe",
    created: "Erstelldatum",
    location: "Ort",
    contains: "Inhalt",
    folder: "Dateiordner",
    file: "Datei",
    fileOf: "{x}-Datei",
    filesDirs: "{f} Dateien, {d} Ordner",
    readonly: "Schreibgeschützt",
    yes: "Ja",
    no: "Nein",
    units: ["Bytes", "KB", "MB", "GB", "TB"],
    items: "{n} Elemente",
    selected: "{n} ausgewählt",
    loading: "Wird geladen…",
    emptyFolder: "Dieser Ordner ist leer.",
    noResults: "Keine Treffer.",
    searching: "Suche läuft…",
    results: "Suchergebnisse für «{q}»",
    renameTitle: "Umbenennen",
    newFolderName: "Neuer Ordner",
    newFileName: "Neue Datei.txt",
    ok: "OK",
    cancel: "Abbrechen",
    close: "Schließen",
    delTitle: "In den Papierkorb verschieben?",
    delBody: "{n} Element(e) kommen in den Papierkorb und lassen sich wiederherstellen.",
    failed: "Fehlgeschlagen: ",
    copied: "Pfad kopiert.",
    pasted: "{n} Element(e) eingefügt.",
    moved: "{n} Element(e) verschoben.",
    trashed: "{n} Element(e) im Papierkorb.",
    cantPreview: "Keine Vorschau verfügbar.",
    tooBig: "Zu groß für eine Vorschau.",
    truncated: "(nur der Anfang der Datei)",
  },
};

const LANGUAGES = ["fa", "en", "de"];
// The language names stay in their own words whatever the page's language.
const LANGUAGE_NAMES = { fa: "فارسی", en: "English", de: "Deutsch" };
const LOCALES = { fa: "fa-IR", en: "en-GB", de: "de-CH" };

const own = (obj, key) => obj != null && Object.prototype.hasOwnProperty.call(obj, key);

function translate(lang, key, values) {
  let text;
  if (own(MESSAGES[lang], key)) text = MESSAGES[lang][key];
  else if (own(MESSAGES.en, key)) text = MESSAGES.en[key];
  else text = key;
  if (values && typeof text === "string") {
    text = text.replace(/\{(\w+)\}/g, (_, name) =>
      own(values, name) && values[name] != null ? String(values[name]) : "",
    );
  }
  return text;
}

// A text as markup for the screen, each inserted value (count, name, path,
// search text) in a <bdi> of its own: the bidirectional algorithm then
// gives a value the direction of its own first strong character, so a
// Latin name inside a Persian sentence, or a Persian one inside English,
// keeps its place and leaves the sentence around it in order. The values
// pass through translate() as marks and are put in after escaping.
function translateMarkup(lang, key, values) {
  const marks = {};
  const taken = [];
  for (const [name, value] of Object.entries(values)) {
    if (value == null) continue;
    marks[name] = `\uE000${taken.length}\uE001`;
    taken.push(value);
  }
  return escapeHtml(translate(lang, key, marks)).replace(/\uE000(\d+)\uE001/g, (_, i) =>
    isolate(taken[Number(i)]),
  );
}

// A stored choice is taken as it is; otherwise the shell's boot language,
// then the browser's, each cut to its two-letter code.
function pickLanguage(stored, bootLang, browserLang) {
  if (typeof stored === "string") return stored;
  const source = bootLang || browserLang || "fa";
  const code = String(source).slice(0, 2).toLowerCase();
  return LANGUAGES.includes(code) ? code : "fa";
}

const localeOf = (lang) => LOCALES[lang] || LOCALES.en;

module.exports = {
  MESSAGES,
  LANGUAGES,
  LANGUAGE_NAMES,
  translate,
  translateMarkup,
  pickLanguage,
  localeOf,
};
