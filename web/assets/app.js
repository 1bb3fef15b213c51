/*
 * Kelmo File Manager page: the whole behaviour of the file manager and its
 * texts in three languages. Plain script, no framework. Every element of the
 * document is found by its id; the parts the script draws itself use these
 * classes (style.css styles them):
 *
 *   #crumbs   button.crumb, span.crumb-sep, input.addr (the address input)
 *   #cmdbar   button.cb (with .lbl when it shows its label), span.cb-sep;
 *             toggles carry aria-pressed
 *   #side     div.side-h (group heading), button.place > svg.i, span.pl
 *             (.cur = the folder shown)
 *   #list     div.lhead > button.col (the header row, details view only);
 *             div.rows (full height of all rows) > div.slice (the rows drawn);
 *             div.row with span.c-name (svg.fi + b), span.c-date, span.c-type,
 *             span.c-size; row states .sel, .hid, .cut, .drop; div.empty
 *   #preview  div.pv-media (img, video, audio, embed, pre.pv-text +
 *             small.pv-note, or div.empty), div.pv-icon, h3.pv-title,
 *             dl.pv-details; div.empty alone for zero or many selected
 *   #status   span per item
 *   #menu     div.mi (.dis when disabled) > svg.i, span.ml, span.mk; div.msep
 *   #dlg      div.dlg-body > h2, p, input.dlg-input, dl.dlg-details;
 *             div.dlg-btns > button.btn (.primary)
 *
 * Big folders: only the rows inside the list area's viewport (plus a margin)
 * exist in the document; selection, ranges, keyboard moves, type-ahead and
 * select all work on the page's row model, so they reach every row.
 *
 * Under node (tests) the file exports its helpers and the page factory
 * instead of starting.
 */
'use strict';

const KelmoFM = (() => {
  // ---------------------------------------------------------------- texts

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

  const LANGUAGES = ['fa', 'en', 'de'];
  // The language names stay in their own words whatever the page's language.
  const LANGUAGE_NAMES = { fa: 'فارسی', en: 'English', de: 'Deutsch' };
  const LOCALES = { fa: 'fa-IR', en: 'en-GB', de: 'de-CH' };
  const PERSIAN_DATES = 'fa-IR-u-ca-persian';

  const own = (obj, key) => obj != null && Object.prototype.hasOwnProperty.call(obj, key);

  function translate(lang, key, values) {
    let text;
    if (own(MESSAGES[lang], key)) text = MESSAGES[lang][key];
    else if (own(MESSAGES.en, key)) text = MESSAGES.en[key];
    else text = key;
    if (values && typeof text === 'string') {
      text = text.replace(/\{(\w+)\}/g, (_, name) =>
        own(values, name) && values[name] != null ? String(values[name]) : '');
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
    return escapeHtml(translate(lang, key, marks)).replace(/\uE000(\d+)\uE001/g, (_, i) => isolate(taken[Number(i)]));
  }

  // A stored choice is taken as it is; otherwise the shell's boot language,
  // then the browser's, each cut to its two-letter code.
  function pickLanguage(stored, bootLang, browserLang) {
    if (typeof stored === 'string') return stored;
    const source = bootLang || browserLang || 'fa';
    const code = String(source).slice(0, 2).toLowerCase();
    return LANGUAGES.includes(code) ? code : 'fa';
  }

  const localeOf = (lang) => LOCALES[lang] || LOCALES.en;

  // ------------------------------------------------------ numbers and dates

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
    const fmt = cached(`n:${lang}:${decimals}`, () =>
      new Intl.NumberFormat(localeOf(lang), {
        minimumFractionDigits: decimals,
        maximumFractionDigits: decimals,
      }));
    return fmt.format(value);
  }

  function formatSize(bytes, lang) {
    const units = translate(lang, 'units');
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
    if (!seconds) return '';
    try {
      const fmt = cached(`d:${lang}`, () =>
        new Intl.DateTimeFormat(lang === 'fa' ? PERSIAN_DATES : localeOf(lang), {
          year: 'numeric',
          month: '2-digit',
          day: '2-digit',
          hour: '2-digit',
          minute: '2-digit',
          hourCycle: 'h23',
        }));
      return fmt.format(new Date(Number(seconds) * 1000));
    } catch {
      return '';
    }
  }

  // ---------------------------------------------------------------- paths

  // Crumbs of a path: each with its label and the folder it leads to.
  function breadcrumbs(path, sep) {
    if (sep === '\\') {
      const crumbs = [];
      for (const part of path.split('\\').filter(Boolean)) {
        const prev = crumbs.length ? crumbs[crumbs.length - 1].path : null;
        const to = prev === null ? `${part}\\` : `${prev.replace(/\\+$/, '')}\\${part}`;
        crumbs.push({ label: part, path: to });
      }
      return crumbs;
    }
    const parts = path.split('/').filter(Boolean);
    return [{ label: '/', path: '/' }].concat(
      parts.map((part, i) => ({ label: part, path: `/${parts.slice(0, i + 1).join('/')}` })));
  }

  const joinPath = (folder, name, sep) => `${folder.replace(/[\\/]+$/, '')}${sep}${name}`;

  // The folder that holds `path`, whose last part is `name`; a root (/, C:\)
  // keeps its separator.
  function folderOf(path, name) {
    const cut = path.endsWith(name) ? path.slice(0, path.length - name.length) : path;
    const trimmed = cut.replace(/[\\/]+$/, '');
    return trimmed && !/^[A-Za-z]:$/.test(trimmed) ? trimmed : cut;
  }

  // --------------------------------------------------------- types and kinds

  function typeName(entry, lang) {
    if (entry.dir) return translate(lang, 'folder');
    if (entry.ext) return translate(lang, 'fileOf', { x: String(entry.ext).toUpperCase() });
    return translate(lang, 'file');
  }

  // The type name for the screen, its extension isolated.
  function typeMarkup(entry, lang) {
    if (!entry.dir && entry.ext) return translateMarkup(lang, 'fileOf', { x: String(entry.ext).toUpperCase() });
    return escapeHtml(typeName(entry, lang));
  }

  // The last four doc extensions are the platform's own document formats.
  const KINDS = [
    ['image', '#2f9e44', 'png jpg jpeg gif webp bmp svg avif ico tif tiff heic'],
    ['video', '#c2255c', 'mp4 mkv webm avi mov wmv m4v'],
    ['audio', '#7048e8', 'mp3 ogg wav flac m4a aac opus'],
    ['archive', '#a66a00', 'zip rar 7z tar gz bz2 xz zst tgz'],
    ['code', '#1c7ed6', 'js mjs ts py rs go c h cpp java cs php rb sh ps1 bat json xml yml yaml toml htm html css sql'],
    ['doc', '#1971c2', 'txt md pdf doc docx odt rtf xls xlsx ods csv ppt pptx odp kdoc ksheet kslide knote'],
    ['app', '#495057', 'exe msi appimage deb rpm apk dmg'],
  ];
  const KIND_OF_EXT = new Map();
  for (const [kind, colour, exts] of KINDS) {
    for (const ext of exts.split(' ')) if (!KIND_OF_EXT.has(ext)) KIND_OF_EXT.set(ext, { kind, colour });
  }
  const OTHER_KIND = { kind: 'file', colour: '#868e96' };

  const fileKind = (entry) => KIND_OF_EXT.get(String(entry.ext || '').toLowerCase()) || OTHER_KIND;

  // ------------------------------------------------------------------ sort

  const SORT_KEYS = ['name', 'modified', 'type', 'size'];
  const DEFAULT_SORT = ['name', 1];

  function validSort(value) {
    return Array.isArray(value) && SORT_KEYS.includes(value[0]) && (value[1] === 1 || value[1] === -1)
      ? [value[0], value[1]]
      : DEFAULT_SORT.slice();
  }

  // The same key again flips the direction; a new key starts where people
  // usually want it: newest and largest first, names and types A to Z.
  function nextSort(sort, key) {
    if (sort[0] === key) return [key, -sort[1]];
    return [key, key === 'modified' || key === 'size' ? -1 : 1];
  }

  const collator = (lang) => cached(`c:${lang}`, () =>
    new Intl.Collator(localeOf(lang), { numeric: true, sensitivity: 'base' }));

  // Folders first in both directions; ties keep the order of the entries.
  // Each group is sorted on its own over precomputed keys, which keeps the
  // comparison (the slow part in big folders) down to the key alone.
  function sortEntries(entries, sort, lang) {
    const [key, dir] = sort;
    const byText = key === 'name' || key === 'type';
    const compareText = collator(lang).compare;
    const keyOf = key === 'name' ? (entry) => String(entry.name ?? '')
      : key === 'type' ? (entry) => typeName(entry, lang)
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

  // ------------------------------------------------------------- selection

  // One click on row `index` of `rows` with the click's modifiers; answers
  // the new selection (a Set in the order paths were added), the anchor and
  // the lead (the row clicked last, where keyboard moves go on from).
  function clickSelection(sel, anchor, rows, index, { shift = false, ctrl = false } = {}) {
    const path = rows[index].path;
    if (shift && anchor !== null && anchor !== undefined) {
      const next = ctrl ? new Set(sel) : new Set();
      const last = rows.length - 1;
      const lo = Math.min(Math.max(Math.min(anchor, index), 0), last);
      const hi = Math.min(Math.max(anchor, index), last);
      for (let i = lo; i <= hi; i++) next.add(rows[i].path);
      return { sel: next, anchor, lead: index };
    }
    if (ctrl) {
      const next = new Set(sel);
      if (next.has(path)) next.delete(path);
      else next.add(path);
      return { sel: next, anchor: index, lead: index };
    }
    return { sel: new Set([path]), anchor: index, lead: index };
  }

  // Row reached by an arrow, Home or End key from the lead row. Moving on
  // from the lead (not the anchor) lets repeated Shift+Down grow the range.
  function moveTarget(lead, key, count) {
    const pos = lead ?? -1;
    const to = key === 'Home' ? 0 : key === 'End' ? count - 1 : key === 'ArrowDown' ? pos + 1 : pos - 1;
    return Math.max(0, Math.min(count - 1, to));
  }

  function typeAheadIndex(rows, character) {
    const wanted = character.toLowerCase();
    return rows.findIndex((entry) => String(entry.name ?? '').toLowerCase().startsWith(wanted));
  }

  // The part of a name a person usually wants to change: before the last
  // dot, unless that dot starts the name (.gitignore).
  function nameSelectionEnd(name) {
    const dot = name.lastIndexOf('.');
    return dot > 0 ? dot : name.length;
  }

  function quickFilter(entries, showHidden, query) {
    const q = query.toLowerCase();
    return entries.filter((entry) =>
      (showHidden || !entry.hidden) && (!q || String(entry.name ?? '').toLowerCase().includes(q)));
  }

  // --------------------------------------------------------------- layout

  function menuPosition(x, y, width, height, viewWidth, viewHeight) {
    return {
      left: Math.max(4, Math.min(x, viewWidth - width - 6)),
      top: Math.max(4, Math.min(y, viewHeight - height - 6)),
    };
  }

  // Lines (rows, or lines of tiles) to draw for a viewport, with a margin
  // above and below so that scrolling never shows a gap.
  function visibleLines(scrollTop, viewHeight, pitch, lines, margin = 8) {
    const first = Math.max(0, Math.floor(scrollTop / pitch) - margin);
    const last = Math.min(lines, Math.ceil((scrollTop + viewHeight) / pitch) + margin);
    return { first, last: Math.max(first, last) };
  }

  const gridColumns = (width, tileMin, gap) => Math.max(1, Math.floor((width + gap) / (tileMin + gap)));

  // --------------------------------------------------------------- storage

  const STORAGE_PREFIX = 'kl.fm.';

  function storageOf(win) {
    try {
      return win.localStorage || null;
    } catch {
      return null;
    }
  }

  function readStored(storage, name, fallback) {
    try {
      const raw = storage.getItem(STORAGE_PREFIX + name);
      return raw === null ? fallback : JSON.parse(raw);
    } catch {
      return fallback;
    }
  }

  function writeStored(storage, name, value) {
    try {
      storage.setItem(STORAGE_PREFIX + name, JSON.stringify(value));
    } catch {
      // A full or refused storage only loses the remembered choice.
    }
  }

  const errorText = (err) =>
    err instanceof Error || (err && typeof err === 'object' && typeof err.message === 'string')
      ? err.message
      : String(err);

  const escapeHtml = (text) => String(text).replace(/[&<>"']/g, (c) =>
    ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

  const isolate = (value) => `<bdi>${escapeHtml(value)}</bdi>`;

  // ----------------------------------------------------------------- icons

  // Line glyphs on a 24-unit grid, stroked with the text colour.
  const GLYPHS = {
    newFolder: '<path d="M3 7.5A1.5 1.5 0 0 1 4.5 6H9l2 2h8.5A1.5 1.5 0 0 1 21 9.5v8a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 17.5z"/><path d="M12 11v5M9.5 13.5h5"/>',
    newFile: '<path d="M6 3h8l4 4v14H6z"/><path d="M14 3v4h4M12 11v6M9 14h6"/>',
    cut: '<circle cx="6.5" cy="17.5" r="2.5"/><circle cx="17.5" cy="17.5" r="2.5"/><path d="M8.3 15.7 18 4M15.7 15.7 6 4"/>',
    copy: '<rect x="8" y="8" width="12" height="12" rx="2"/><path d="M16 8V5.5A1.5 1.5 0 0 0 14.5 4h-9A1.5 1.5 0 0 0 4 5.5v9A1.5 1.5 0 0 0 5.5 16H8"/>',
    paste: '<rect x="5" y="5" width="14" height="16" rx="2"/><path d="M9 5V3.5h6V5M9 11h6M9 15h4"/>',
    rename: '<path d="M4 20h4L19 9l-4-4L4 16z"/><path d="M13.5 6.5l4 4"/>',
    del: '<path d="M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3"/>',
    props: '<circle cx="12" cy="12" r="9"/><path d="M12 11v6M12 7.5v.5"/>',
    open: '<path d="M14 4h6v6M20 4l-9 9"/><path d="M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5"/>',
    sort: '<path d="M7 4v16M3.5 16.5 7 20l3.5-3.5M17 20V4M13.5 7.5 17 4l3.5 3.5"/>',
    iconView: '<rect x="4" y="4" width="7" height="7" rx="1.5"/><rect x="13" y="4" width="7" height="7" rx="1.5"/><rect x="4" y="13" width="7" height="7" rx="1.5"/><rect x="13" y="13" width="7" height="7" rx="1.5"/>',
    listView: '<path d="M9 6h11M9 12h11M9 18h11"/><path d="M4.5 6h.5M4.5 12h.5M4.5 18h.5"/>',
    preview: '<rect x="3" y="4" width="18" height="16" rx="2"/><path d="M14 4v16M16.5 8h2M16.5 11h2"/>',
    hidden: '<path d="M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z"/><circle cx="12" cy="12" r="3"/>',
    check: '<path d="M5 12.5 10 17l9-10"/>',
    home: '<path d="M4 11 12 4l8 7M6 9.5V20h4.5v-5.5h3V20H18V9.5"/>',
    desktop: '<rect x="3" y="4" width="18" height="12" rx="1.5"/><path d="M9 20h6M12 16v4"/>',
    documents: '<path d="M6 3h8l4 4v14H6z"/><path d="M14 3v4h4M9 12h6M9 16h6"/>',
    downloads: '<path d="M12 4v11M7.5 10.5 12 15l4.5-4.5M5 20h14"/>',
    pictures: '<rect x="3" y="5" width="18" height="14" rx="2"/><circle cx="8.5" cy="10" r="1.5"/><path d="m4 18 5.5-5.5 4 4 2.5-2.5 4 4"/>',
    music: '<path d="M9 18V5l11-2v13"/><circle cx="6.5" cy="18" r="2.5"/><circle cx="17.5" cy="16" r="2.5"/>',
    videos: '<rect x="3" y="6" width="13" height="12" rx="2"/><path d="m16 10.5 5-3v9l-5-3"/>',
    drive: '<rect x="3" y="13" width="18" height="7" rx="1.5"/><path d="M5 13 7.5 5h9L19 13M16.5 16.5h.5"/>',
    folder: '<path d="M3 7.5A1.5 1.5 0 0 1 4.5 6H9l2 2h8.5A1.5 1.5 0 0 1 21 9.5v8a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 17.5z"/>',
  };

  const glyph = (name) =>
    `<svg class="i" viewBox="0 0 24 24" width="17" height="17" fill="none" stroke="currentColor" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true">${GLYPHS[name] || ''}</svg>`;

  // Item icons: a folder in the palette's folder colour, or a page crossed by
  // a band in the colour of the file's kind.
  function itemIcon(entry, size) {
    const head = `<svg class="fi" viewBox="0 0 48 48" width="${size}" height="${size}" aria-hidden="true">`;
    if (entry.dir) {
      return `${head}<path fill="var(--folder)" d="M4 11a3 3 0 0 1 3-3h11l4 4h19a3 3 0 0 1 3 3v22a3 3 0 0 1-3 3H7a3 3 0 0 1-3-3z"/><path fill="var(--folder)" opacity=".75" d="M4 18a3 3 0 0 1 3-3h34a3 3 0 0 1 3 3v19a3 3 0 0 1-3 3H7a3 3 0 0 1-3-3z"/></svg>`;
    }
    const { colour } = fileKind(entry);
    return `${head}<path fill="#fff" stroke="#c9c9c9" stroke-width="1.5" d="M11 4.75h18l9.25 9.25v29.25H11z"/><path fill="#eee" stroke="#c9c9c9" stroke-width="1.5" stroke-linejoin="round" d="M29 4.75V14h9.25"/><rect x="11.75" y="26" width="25.75" height="8" fill="${colour}"/></svg>`;
  }

  // ------------------------------------------------------------------ page

  const SEARCH_DELAY_MS = 450;
  const TOAST_MS = 3200;
  const ADDRESS_BLUR_MS = 150;
  const SEARCH_LIMIT = 1000;
  const ROW_PITCH = 32; // details rows; measured again once the page has layout
  const TILE_MIN = 110;
  const TILE_GAP = 4;
  const TILE_PITCH = 124;
  const FALLBACK_VIEW_HEIGHT = 800;

  const isTextField = (el) => !!el && /^(INPUT|SELECT|TEXTAREA)$/.test(el.tagName);

  // The page itself. `invoke(command, args)` answers a promise of the
  // command's answer; `clock` lets tests drive the timers.
  function createFileManager(win, invoke, clock = win) {
    const doc = win.document;
    const byId = (id) => doc.getElementById(id);
    const els = {};
    for (const id of ['app', 'back', 'fwd', 'up', 'reload', 'crumbs', 'q', 'cmdbar', 'side', 'main', 'list',
      'preview', 'status', 'menu', 'scrim', 'dlg', 'toast']) els[id] = byId(id);

    const storage = storageOf(win);
    const stored = (name, fallback) => (storage ? readStored(storage, name, fallback) : fallback);
    const store = (name, value) => storage && writeStored(storage, name, value);

    const storedView = stored('view', 'details');
    const storedHidden = stored('hidden', false);
    const storedPreview = stored('preview', true);
    const st = {
      path: '',
      parent: null,
      sep: '/',
      entries: [],
      shown: [],
      sel: new Set(),
      anchor: null,
      lead: null,
      hist: [],
      fwd: [],
      clip: null,
      view: storedView === 'icons' ? 'icons' : 'details',
      sort: validSort(stored('sort', DEFAULT_SORT)),
      showHidden: typeof storedHidden === 'boolean' ? storedHidden : false,
      showPreview: typeof storedPreview === 'boolean' ? storedPreview : true,
      places: [],
      drives: [],
      searchQ: '',
      searching: false,
    };
    let L = pickLanguage(stored('lang', undefined), win.__KL_BOOT_LANG,
      win.navigator && win.navigator.language);
    let previewRequest = 0;
    let listRequest = 0; // the navigation whose listing may still be drawn
    let searchTimer = null;
    let toastTimer = null;
    let dragPaths = null;
    let dropRow = null;
    let dialog = null; // {onConfirm, input} while a dialog is open
    let menuOpener = null; // the click event that opened the menu
    let menuActions = [];
    let cutPaths = new Set();

    const t = (key, values) => translate(L, key, values);
    const num = (n) => formatNumber(n, L, 0);
    const tm = (key, values) => translateMarkup(L, key, values);
    const fail = (err) => toast(escapeHtml(t('failed')) + isolate(errorText(err)));
    const call = (command, args = {}) => {
      try {
        return Promise.resolve(invoke(command, args));
      } catch (err) {
        return Promise.reject(err);
      }
    };

    // ------------------------------------------------------------ chrome

    function applyChrome() {
      const root = doc.documentElement;
      root.lang = L;
      root.dir = L === 'fa' ? 'rtl' : 'ltr';
      doc.title = t('title');
      for (const el of doc.querySelectorAll('[data-t-title]')) {
        const text = t(el.getAttribute('data-t-title'));
        el.title = text;
        el.setAttribute('aria-label', text);
      }
      if (els.q) els.q.placeholder = t('search');
      els.main.classList.toggle('grid', st.view === 'icons');
      els.preview.hidden = !st.showPreview;
    }

    function toast(markup) {
      els.toast.innerHTML = markup;
      els.toast.hidden = false;
      clock.clearTimeout(toastTimer);
      toastTimer = clock.setTimeout(() => {
        els.toast.hidden = true;
      }, TOAST_MS);
    }

    // -------------------------------------------------------- navigation

    function updateNavButtons() {
      els.back.disabled = st.hist.length === 0;
      els.fwd.disabled = st.fwd.length === 0;
      els.up.disabled = !st.parent;
    }

    function cancelSearch() {
      clock.clearTimeout(searchTimer);
      searchTimer = null;
    }

    // Answers true once the folder is shown, false when its listing failed,
    // and null when a later navigation took its place: listings finish in
    // any order, and only the latest navigation's answer is drawn.
    async function go(path, push = true) {
      if (!path) return false;
      if (push !== false && st.path && st.path !== path) {
        st.hist.push(st.path);
        st.fwd = [];
      }
      els.q.value = '';
      st.searchQ = '';
      st.searching = false;
      cancelSearch();
      showEmptyList(t('loading'));
      updateNavButtons();
      const request = ++listRequest;
      let answer;
      try {
        answer = await call('fm_list', { path });
      } catch (err) {
        if (request !== listRequest) return null;
        fail(err);
        if (st.entries.length) drawList();
        else showEmptyList(errorText(err));
        updateNavButtons();
        return false;
      }
      if (request !== listRequest) return null;
      st.path = answer.path;
      st.parent = answer.parent ?? null;
      st.entries = Array.isArray(answer.entries) ? answer.entries : [];
      st.sel = new Set();
      st.anchor = null;
      st.lead = null;
      store('last', st.path);
      drawList();
      renderCrumbs();
      renderSide();
      renderPreview();
      return true;
    }

    function back() {
      if (!st.hist.length) return;
      st.fwd.push(st.path);
      go(st.hist.pop(), false);
    }

    function forward() {
      if (!st.fwd.length) return;
      st.hist.push(st.path);
      go(st.fwd.pop(), false);
    }

    function up() {
      if (st.parent) go(st.parent, true);
    }

    // Lists the folder again and keeps what is still there selected and
    // the list where it was scrolled to.
    async function refresh() {
      const kept = [...st.sel];
      const scrollTop = els.main.scrollTop;
      if ((await go(st.path, false)) === null) return;
      const present = new Set(st.entries.map((entry) => entry.path));
      st.sel = new Set(kept.filter((path) => present.has(path)));
      drawList();
      els.main.scrollTop = scrollTop;
      renderWindow();
      renderPreview();
    }

    // -------------------------------------------------------- breadcrumb

    function renderCrumbs() {
      const parts = breadcrumbs(st.path, st.sep).map((crumb) =>
        `<button type="button" class="crumb" data-path="${escapeHtml(crumb.path)}">${escapeHtml(crumb.label)}</button>`);
      // Paths read left to right in every language; the attribute (not only
      // the style) keeps the separator sign from being mirrored.
      els.crumbs.dir = 'ltr';
      els.crumbs.innerHTML = parts.join('<span class="crumb-sep" dir="ltr" aria-hidden="true">›</span>');
      showCrumbsEnd();
      updateNavButtons();
    }

    // A path longer than the bar loses its start, not the folder shown.
    function showCrumbsEnd() {
      els.crumbs.scrollLeft = els.crumbs.scrollWidth;
    }

    function openAddress() {
      if (els.crumbs.querySelector('input.addr')) return;
      const input = doc.createElement('input');
      input.className = 'addr';
      input.spellcheck = false;
      input.setAttribute('autocomplete', 'off');
      input.value = st.path;
      els.crumbs.replaceChildren(input);
      input.focus();
      input.select();
      input.addEventListener('keydown', (e) => {
        if (e.key === 'Enter') {
          // The key ends here: the list's Enter would open the selection.
          e.preventDefault();
          e.stopPropagation();
          const target = input.value.trim();
          renderCrumbs();
          els.main.focus();
          go(target, true);
        } else if (e.key === 'Escape') {
          renderCrumbs();
        }
      });
      input.addEventListener('blur', () => {
        clock.setTimeout(() => {
          if (input.isConnected) renderCrumbs();
        }, ADDRESS_BLUR_MS);
      });
    }

    // --------------------------------------------------- navigation pane

    function renderSide() {
      const row = (path, icon, label) =>
        `<button type="button" class="place${path === st.path ? ' cur' : ''}" data-path="${escapeHtml(path)}" title="${escapeHtml(path)}">${glyph(icon)}<span class="pl">${escapeHtml(label)}</span></button>`;
      const html = [`<div class="side-h">${escapeHtml(t('places'))}</div>`];
      for (const place of st.places) html.push(row(place.path, GLYPHS[place.id] ? place.id : 'folder', t(place.id)));
      html.push(`<div class="side-h">${escapeHtml(t('drives'))}</div>`);
      for (const drive of st.drives) html.push(row(drive.path, 'drive', drive.name));
      els.side.innerHTML = html.join('');
    }

    // -------------------------------------------------------------- list

    // Sorting a big folder is the slow step, so the sorted order is kept
    // until the entries, the sort or the language change; filtering a
    // sorted list keeps it sorted.
    let sortedFor = null;
    let sorted = [];
    function sortedEntries() {
      if (!sortedFor || sortedFor.entries !== st.entries || sortedFor.sort !== st.sort || sortedFor.lang !== L) {
        sorted = sortEntries(st.entries, st.sort, L);
        sortedFor = { entries: st.entries, sort: st.sort, lang: L };
      }
      return sorted;
    }

    // Row geometry of the drawn list; pitches are measured once layout exists.
    const grid = { rowsEl: null, sliceEl: null, first: 0, last: 0, cols: 1, rowPitch: ROW_PITCH, tilePitch: TILE_PITCH };

    function showEmptyList(text) {
      grid.rowsEl = null;
      grid.sliceEl = null;
      els.list.innerHTML = `${headerHtml()}<div class="empty">${escapeHtml(text)}</div>`;
    }

    function headerHtml() {
      if (st.view !== 'details') return '';
      const [key, dir] = st.sort;
      const cols = [['name', 'c-name'], ['modified', 'c-date'], ['type', 'c-type'], ['size', 'c-size']];
      return `<div class="lhead">${cols.map(([k, cls]) =>
        `<button type="button" class="col ${cls}" data-key="${k}">${escapeHtml(t(k))}${k === key ? (dir === 1 ? ' ▲' : ' ▼') : ''}</button>`).join('')}</div>`;
    }

    function drawList() {
      const filtering = st.searchQ && !st.searching;
      st.shown = quickFilter(sortedEntries(), st.showHidden, filtering ? st.searchQ : '');
      cutPaths = new Set(st.clip && st.clip.op === 'cut' ? st.clip.paths : []);
      if (!st.shown.length) {
        showEmptyList(t(st.searchQ ? 'noResults' : 'emptyFolder'));
      } else {
        // The rows box spans the whole width also where the style sheet lays
        // the list out as a grid of tiles; the slice holds the tiles then.
        els.list.innerHTML = `${headerHtml()}<div class="rows" style="position:relative;grid-column:1/-1"><div class="slice"></div></div>`;
        grid.rowsEl = els.list.querySelector('.rows');
        grid.sliceEl = grid.rowsEl.firstChild;
        grid.first = grid.last = 0;
        renderWindow(true);
      }
      renderCmdbar();
      renderStatus();
    }

    const isIcons = () => st.view === 'icons';
    const pitch = () => (isIcons() ? grid.tilePitch : grid.rowPitch);
    const lineOf = (index) => (isIcons() ? Math.floor(index / grid.cols) : index);

    // Where the rows start inside the scrolled list area, and how much of
    // it shows. Without layout (a hidden page) a window height is assumed.
    function viewport() {
      const main = els.main;
      const box = main.getBoundingClientRect();
      const rowsTop = grid.rowsEl && box.height
        ? grid.rowsEl.getBoundingClientRect().top - box.top + main.scrollTop
        : 0;
      return { rowsTop, height: main.clientHeight || win.innerHeight || FALLBACK_VIEW_HEIGHT };
    }

    // Draws the rows that the viewport can show. While scrolling only the
    // rows that come into the window are made and those that leave it are
    // dropped; a forced drawing (new rows, new columns) makes them all anew.
    function renderWindow(force = false) {
      if (!grid.rowsEl) return;
      const count = st.shown.length;
      if (isIcons()) {
        const width = grid.rowsEl.clientWidth || els.main.clientWidth || win.innerWidth || 0;
        const cols = width ? gridColumns(width, TILE_MIN, TILE_GAP) : 1;
        if (cols !== grid.cols) force = true;
        grid.cols = cols;
      } else {
        grid.cols = 1;
      }
      const lines = Math.ceil(count / grid.cols);
      const view = viewport();
      const { first, last } = visibleLines(Math.max(0, els.main.scrollTop - view.rowsTop), view.height, pitch(), lines);
      grid.rowsEl.style.height = `${lines * pitch()}px`;
      if (!force && first === grid.first && last === grid.last) return;
      const slice = grid.sliceEl;
      slice.style.transform = `translateY(${first * pitch()}px)`;
      const cols = grid.cols;
      const from = first * cols;
      const to = Math.min(count, last * cols);
      const oldFrom = grid.first * cols;
      const oldTo = Math.min(count, grid.last * cols);
      grid.first = first;
      grid.last = last;
      const rowsHtml = (a, b) => {
        const html = [];
        for (let i = a; i < b; i++) html.push(rowHtml(st.shown[i], i));
        return html.join('');
      };
      if (force || to <= oldFrom || from >= oldTo || slice.children.length !== oldTo - oldFrom) {
        if (isIcons()) {
          slice.style.setProperty('display', 'grid');
          slice.style.setProperty('grid-template-columns', `repeat(${cols}, minmax(0, 1fr))`);
          slice.style.setProperty('gap', `${TILE_GAP}px`);
        }
        slice.innerHTML = rowsHtml(from, to);
        measurePitch();
        return;
      }
      for (let i = oldFrom; i < Math.min(from, oldTo); i++) slice.firstElementChild.remove();
      for (let i = Math.max(to, oldFrom); i < oldTo; i++) slice.lastElementChild.remove();
      if (from < oldFrom) slice.insertAdjacentHTML('afterbegin', rowsHtml(from, oldFrom));
      if (to > oldTo) slice.insertAdjacentHTML('beforeend', rowsHtml(oldTo, to));
    }

    // Row and tile heights come from the style sheet; once the page has
    // layout the drawn rows tell the real pitch, and the window is redrawn
    // when it differs from the assumed one.
    function measurePitch() {
      const kids = grid.sliceEl.children;
      const step = isIcons() ? grid.cols : 1;
      if (kids.length <= step) return;
      const measured = kids[step].offsetTop - kids[0].offsetTop;
      if (!(measured > 0)) return;
      const key = isIcons() ? 'tilePitch' : 'rowPitch';
      if (Math.abs(measured - grid[key]) < 0.5) return;
      grid[key] = measured;
      renderWindow(true);
    }

    function rowHtml(entry, index) {
      const classes = ['row'];
      if (st.sel.has(entry.path)) classes.push('sel');
      if (entry.hidden) classes.push('hid');
      if (cutPaths.has(entry.path)) classes.push('cut');
      return `<div class="${classes.join(' ')}" data-i="${index}" draggable="true" title="${escapeHtml(entry.path)}">`
        + `<span class="c-name">${itemIcon(entry, isIcons() ? 56 : 20)}<b>${escapeHtml(entry.name)}</b></span>`
        + `<span class="c-date">${escapeHtml(formatDate(entry.modified, L))}</span>`
        + `<span class="c-type">${typeMarkup(entry, L)}</span>`
        + `<span class="c-size">${entry.dir ? '' : escapeHtml(formatSize(entry.size, L))}</span></div>`;
    }

    function drawnRows() {
      return grid.sliceEl ? [...grid.sliceEl.children] : [];
    }

    function repaintSelection() {
      for (const row of drawnRows()) {
        row.classList.toggle('sel', st.sel.has(st.shown[Number(row.dataset.i)].path));
      }
      renderCmdbar();
      renderStatus();
      renderPreview();
    }

    function scrollRowIntoView(index) {
      if (!grid.rowsEl) return;
      const main = els.main;
      const view = viewport();
      const head = els.list.querySelector('.lhead');
      const headHeight = head ? head.offsetHeight : 0;
      const top = view.rowsTop + lineOf(index) * pitch();
      if (top - headHeight < main.scrollTop) main.scrollTop = Math.max(0, top - headHeight);
      else if (top + pitch() > main.scrollTop + view.height) main.scrollTop = top + pitch() - view.height;
      renderWindow();
    }

    // --------------------------------------------------------- selection

    function clickRow(index, modifiers) {
      if (index < 0 || index >= st.shown.length) return;
      const next = clickSelection(st.sel, st.anchor, st.shown, index, modifiers);
      st.sel = next.sel;
      st.anchor = next.anchor;
      st.lead = next.lead;
      repaintSelection();
    }

    function clearSelection() {
      if (!st.sel.size && st.anchor === null) return;
      st.sel = new Set();
      st.anchor = null;
      st.lead = null;
      repaintSelection();
    }

    function selectAll() {
      for (const entry of st.shown) st.sel.add(entry.path);
      repaintSelection();
    }

    // The selected entries, in the order of the folder's entries.
    const selectedItems = () => (st.sel.size ? st.entries.filter((entry) => st.sel.has(entry.path)) : []);

    // ------------------------------------------------------- status bar

    function renderStatus() {
      const parts = [tm('items', { n: num(st.shown.length) })];
      if (st.sel.size) {
        let markup = tm('selected', { n: num(st.sel.size) });
        const bytes = selectedItems().reduce((sum, entry) => sum + (entry.dir ? 0 : Number(entry.size) || 0), 0);
        if (bytes > 0) markup += ` · ${isolate(formatSize(bytes, L))}`;
        parts.push(markup);
      }
      setStatus(parts);
    }

    function setStatus(parts) {
      els.status.innerHTML = parts.map((markup) => `<span>${markup}</span>`).join('');
    }

    // ------------------------------------------------------ command bar

    function renderCmdbar() {
      const n = st.sel.size;
      const button = (cmd, icon, withLabel, disabled = false, pressed = null) => {
        const label = t(cmd);
        return `<button type="button" class="cb${withLabel ? ' lbl' : ''}" data-cmd="${cmd}" title="${escapeHtml(label)}" aria-label="${escapeHtml(label)}"${disabled ? ' disabled' : ''}${pressed === null ? '' : ` aria-pressed="${pressed}"`}>${glyph(icon)}${withLabel ? `<span>${escapeHtml(label)}</span>` : ''}</button>`;
      };
      const groups = [
        [button('newFolder', 'newFolder', true), button('newFile', 'newFile', true)],
        [button('cut', 'cut', false, !n), button('copy', 'copy', false, !n), button('paste', 'paste', false, !st.clip),
          button('rename', 'rename', false, n !== 1), button('del', 'del', false, !n)],
        [button('open', 'open', true, !n), button('props', 'props', true, n !== 1)],
        [button('sort', 'sort', true), button('view', isIcons() ? 'iconView' : 'listView', true),
          button('preview', 'preview', false, false, st.showPreview), button('hidden', 'hidden', false, false, st.showHidden)],
      ];
      els.cmdbar.innerHTML = groups.map((group) => group.join('')).join('<span class="cb-sep" aria-hidden="true"></span>');
    }

    function runCommand(cmd, button, event) {
      const actions = {
        newFolder: newFolder,
        newFile: newFile,
        cut: () => toClipboard('cut'),
        copy: () => toClipboard('copy'),
        paste: () => paste(st.path),
        rename: rename,
        del: confirmDelete,
        open: () => openItems(selectedItems()),
        props: properties,
        sort: () => openMenuUnder(button, event, sortMenu()),
        view: () => openMenuUnder(button, event, viewMenu()),
        preview: togglePreview,
        hidden: toggleHidden,
      };
      if (actions[cmd]) actions[cmd]();
    }

    function setSort(key) {
      st.sort = nextSort(st.sort, key);
      store('sort', st.sort);
      drawList();
    }

    function setView(view) {
      st.view = view;
      store('view', view);
      applyChrome();
      drawList();
    }

    function setLanguage(lang) {
      L = lang;
      store('lang', lang);
      applyChrome();
      renderSide();
      drawList();
      renderCrumbs();
      renderPreview();
    }

    function togglePreview() {
      st.showPreview = !st.showPreview;
      store('preview', st.showPreview);
      applyChrome();
      renderCmdbar();
      renderPreview();
    }

    function toggleHidden() {
      st.showHidden = !st.showHidden;
      store('hidden', st.showHidden);
      drawList();
    }

    // -------------------------------------------------------- operations

    // Every change of files: its success notice, then the folder again;
    // a failure shows the command's own text and refreshes all the same.
    async function change(command, args, successKey) {
      try {
        const answer = await call(command, args);
        if (successKey) toast(tm(successKey, { n: num(Number(answer && answer.done) || 0) }));
      } catch (err) {
        fail(err);
      }
      await refresh();
    }

    function toClipboard(op) {
      const items = selectedItems();
      if (!items.length) return;
      st.clip = { op, paths: items.map((entry) => entry.path) };
      drawList();
    }

    function paste(dest) {
      const clip = st.clip;
      if (!clip) return Promise.resolve();
      if (clip.op === 'cut') {
        st.clip = null;
        return change('fm_move', { sources: clip.paths, dest }, 'moved');
      }
      return change('fm_copy', { sources: clip.paths, dest }, 'pasted');
    }

    function rename() {
      const items = selectedItems();
      if (items.length !== 1) return;
      const [item] = items;
      openDialog({
        title: t('renameTitle'),
        value: item.name,
        onConfirm: (name) => {
          if (name !== item.name) change('fm_rename', { path: item.path, name });
        },
      });
    }

    function askNewName(command, titleKey, nameKey) {
      openDialog({
        title: t(titleKey),
        value: t(nameKey),
        onConfirm: (name) => change(command, { path: joinPath(st.path, name, st.sep) }),
      });
    }
    const newFolder = () => askNewName('fm_mkdir', 'newFolder', 'newFolderName');
    const newFile = () => askNewName('fm_new_file', 'newFile', 'newFileName');

    function confirmDelete() {
      const items = selectedItems();
      if (!items.length) return;
      openDialog({
        title: t('delTitle'),
        body: tm('delBody', { n: num(items.length) }),
        onConfirm: () => change('fm_trash', { paths: items.map((entry) => entry.path) }, 'trashed'),
      });
    }

    async function properties() {
      const items = selectedItems();
      if (items.length !== 1) return;
      let answer;
      try {
        answer = await call('fm_props', { path: items[0].path });
      } catch (err) {
        fail(err);
        return;
      }
      const contains = answer.contains;
      const details = [
        [t('type'), typeMarkup(answer, L)],
        // Search results lie below the folder shown, each in its own folder.
        [t('location'), escapeHtml(folderOf(items[0].path, items[0].name))],
        [t('size'), escapeHtml(formatSize(contains ? contains.bytes : answer.size, L))],
      ];
      if (contains) details.push([t('contains'), tm('filesDirs', { f: num(contains.files), d: num(contains.dirs) })]);
      details.push([t('created'), escapeHtml(formatDate(answer.created, L))],
        [t('modified'), escapeHtml(formatDate(answer.modified, L))], [t('readonly'), escapeHtml(t(answer.readonly ? 'yes' : 'no'))]);
      openDialog({ title: answer.name, details, closeOnly: true });
    }

    function copyPath() {
      const items = selectedItems();
      const text = items.length ? items.map((entry) => entry.path).join('\n') : st.path;
      writeSystemClipboard(text).then(() => toast(escapeHtml(t('copied'))), () => {});
    }

    function writeSystemClipboard(text) {
      const clipboard = win.navigator && win.navigator.clipboard;
      if (clipboard && typeof clipboard.writeText === 'function') {
        return Promise.resolve().then(() => clipboard.writeText(text)).catch(() => copyWithSelection(text));
      }
      return Promise.resolve().then(() => copyWithSelection(text));
    }

    // For pages the webview does not count as a secure context.
    function copyWithSelection(text) {
      const area = doc.createElement('textarea');
      area.value = text;
      area.style.cssText = 'position:fixed;opacity:0';
      doc.body.appendChild(area);
      area.select();
      const ok = typeof doc.execCommand === 'function' && doc.execCommand('copy');
      area.remove();
      if (!ok) throw new Error('clipboard refused');
    }

    async function openItem(entry) {
      if (entry.dir) {
        await go(entry.path, true);
        return;
      }
      try {
        await call('fm_open', { path: entry.path });
      } catch (err) {
        fail(err);
      }
    }

    async function openItems(items) {
      for (const entry of items) await openItem(entry);
    }

    // ----------------------------------------------------------- dialogs

    // One dialog at a time: a title, an optional body, input or list of
    // details, and Cancel with OK (or Close alone). The body and the values
    // of the details come as markup.
    function openDialog({ title, body, value, details, closeOnly = false, onConfirm }) {
      closeMenu();
      const parts = [`<div class="dlg-body"><h2>${escapeHtml(title)}</h2>`];
      if (body) parts.push(`<p>${body}</p>`);
      if (value !== undefined) parts.push('<input class="dlg-input" type="text" spellcheck="false" autocomplete="off">');
      if (details) {
        parts.push(`<dl class="dlg-details">${details.map(([k, v]) =>
          `<dt>${escapeHtml(k)}</dt><dd>${v}</dd>`).join('')}</dl>`);
      }
      parts.push('</div><div class="dlg-btns">');
      parts.push(closeOnly
        ? `<button type="button" class="btn primary" data-act="cancel">${escapeHtml(t('close'))}</button>`
        : `<button type="button" class="btn" data-act="cancel">${escapeHtml(t('cancel'))}</button><button type="button" class="btn primary" data-act="ok">${escapeHtml(t('ok'))}</button>`);
      parts.push('</div>');
      els.dlg.innerHTML = parts.join('');
      const input = els.dlg.querySelector('.dlg-input');
      dialog = { onConfirm, input };
      els.scrim.hidden = false;
      if (input) {
        input.value = value;
        input.focus();
        input.setSelectionRange(0, nameSelectionEnd(value));
        input.addEventListener('keydown', (e) => {
          if (e.key === 'Enter') {
            // Handled here alone: once the dialog is closed the list's Enter
            // would open the selected items.
            e.preventDefault();
            e.stopPropagation();
            confirmDialog();
          }
        });
      } else {
        els.dlg.querySelector('.btn.primary').focus();
      }
    }

    function closeDialog() {
      if (!dialog) return;
      dialog = null;
      els.scrim.hidden = true;
      els.dlg.innerHTML = '';
      els.main.focus();
    }

    function confirmDialog() {
      if (!dialog) return;
      const { onConfirm, input } = dialog;
      const value = input ? input.value.trim() : true;
      closeDialog();
      if (value && onConfirm) onConfirm(value);
    }

    // ----------------------------------------------------------- preview

    function renderPreview() {
      // Any redraw makes earlier preview answers stale, also for a folder.
      const request = ++previewRequest;
      if (!st.showPreview) return;
      const pane = els.preview;
      const items = selectedItems();
      if (items.length !== 1) {
        pane.innerHTML = items.length ? `<div class="empty">${tm('selected', { n: num(items.length) })}</div>` : '';
        return;
      }
      const [item] = items;
      const rows = [[t('type'), typeMarkup(item, L)]];
      if (!item.dir) rows.push([t('size'), escapeHtml(formatSize(item.size, L))]);
      rows.push([t('modified'), escapeHtml(formatDate(item.modified, L))]);
      pane.innerHTML = `<div class="pv-media">${item.dir ? `<div class="pv-icon">${itemIcon(item, 96)}</div>` : ''}</div>`
        + `<h3 class="pv-title">${escapeHtml(item.name)}</h3>`
        + `<dl class="pv-details">${rows.map(([k, v]) => `<dt>${escapeHtml(k)}</dt><dd>${v}</dd>`).join('')}</dl>`;
      if (item.dir) return;
      call('fm_preview', { path: item.path }).then((answer) => {
        if (request !== previewRequest || !pane.isConnected) return;
        const media = pane.querySelector('.pv-media');
        if (media) media.innerHTML = previewHtml(answer || {});
      }, () => {});
    }

    function previewHtml(answer) {
      const empty = (key) => `<div class="empty">${escapeHtml(t(key))}</div>`;
      switch (answer.kind) {
        case 'media': {
          const mime = String(answer.mime || '');
          const src = escapeHtml(`data:${mime};base64,${answer.data || ''}`);
          if (mime.startsWith('image/')) return `<img src="${src}" alt="">`;
          if (mime.startsWith('video/')) return `<video src="${src}" controls></video>`;
          if (mime.startsWith('audio/')) return `<audio src="${src}" controls></audio>`;
          if (mime === 'application/pdf') return `<embed type="application/pdf" src="${src}">`;
          return '';
        }
        case 'text':
          return `<pre class="pv-text" dir="ltr">${escapeHtml(answer.text ?? '')}</pre>`
            + (answer.truncated ? `<small class="pv-note">${escapeHtml(t('truncated'))}</small>` : '');
        case 'big':
          return empty('tooBig');
        default:
          return empty('cantPreview');
      }
    }

    // ------------------------------------------------------------ search

    function onSearchInput() {
      st.searchQ = els.q.value.trim();
      cancelSearch();
      if (!st.searchQ) {
        refresh();
        return;
      }
      drawList();
      const text = st.searchQ;
      searchTimer = clock.setTimeout(() => runSearch(text), SEARCH_DELAY_MS);
    }

    // Answers can come back in any order; only the one for the text still
    // in the box, asked in the folder still shown, is drawn.
    async function runSearch(text) {
      searchTimer = null;
      const root = st.path;
      st.searching = true;
      setStatus([escapeHtml(t('searching'))]);
      let answer;
      try {
        answer = await call('fm_search', { root, query: text, limit: SEARCH_LIMIT });
      } catch {
        if (st.searchQ === text) st.searching = false;
        return;
      }
      if (st.searchQ !== text || st.path !== root) return;
      st.entries = Array.isArray(answer && answer.entries) ? answer.entries : [];
      st.sel = new Set();
      st.anchor = null;
      st.lead = null;
      st.searching = false;
      drawList();
      renderPreview();
      setStatus([`${tm('results', { q: text })} — ${tm('items', { n: num(st.entries.length) })}`]);
    }

    // ------------------------------------------------------------- menus

    // Rows: {label, action, key, disabled, icon} or 'sep'.
    function openMenu(rows, x, y) {
      const menu = els.menu;
      menuActions = [];
      menu.innerHTML = rows.map((row) => {
        if (row === 'sep') return '<div class="msep" role="separator"></div>';
        menuActions.push(row);
        const i = menuActions.length - 1;
        return `<div class="mi${row.disabled ? ' dis' : ''}" role="menuitem" data-i="${i}"${row.disabled ? ' aria-disabled="true"' : ''}>`
          + `${row.icon ? glyph(row.icon) : ''}<span class="ml">${escapeHtml(row.label)}</span>`
          + `${row.key ? `<span class="mk" dir="ltr">${escapeHtml(row.key)}</span>` : ''}</div>`;
      }).join('');
      menu.hidden = false;
      menu.style.left = '0px';
      menu.style.top = '0px';
      const { left, top } = menuPosition(x, y, menu.offsetWidth, menu.offsetHeight,
        win.innerWidth || doc.documentElement.clientWidth, win.innerHeight || doc.documentElement.clientHeight);
      menu.style.left = `${left}px`;
      menu.style.top = `${top}px`;
    }

    function openMenuUnder(button, event, rows) {
      menuOpener = event || null;
      const rect = button.getBoundingClientRect();
      openMenu(rows, rect.left, rect.bottom);
      if (doc.documentElement.dir === 'rtl' && els.menu.offsetWidth) {
        // In right-to-left layouts the menu hangs from the button's right edge.
        const { left } = menuPosition(rect.right - els.menu.offsetWidth, rect.bottom, els.menu.offsetWidth,
          els.menu.offsetHeight, win.innerWidth, win.innerHeight);
        els.menu.style.left = `${left}px`;
      }
    }

    function closeMenu() {
      if (els.menu.hidden) return;
      els.menu.hidden = true;
      els.menu.innerHTML = '';
      menuActions = [];
    }

    const menuRow = (key, action, shortcut, disabled = false, icon) => ({ label: t(key), action, key: shortcut, disabled, icon });

    function sortMenu() {
      return SORT_KEYS.map((key) => menuRow(key, () => setSort(key), null, false, st.sort[0] === key ? 'check' : null));
    }

    function viewMenu() {
      return [
        menuRow('details', () => setView('details'), null, false, st.view === 'details' ? 'check' : null),
        menuRow('icons', () => setView('icons'), null, false, st.view === 'icons' ? 'check' : null),
        'sep',
        ...LANGUAGES.map((lang) => ({ label: LANGUAGE_NAMES[lang], action: () => setLanguage(lang), icon: L === lang ? 'check' : null })),
      ];
    }

    function itemMenu() {
      const items = selectedItems();
      const n = items.length;
      const pasteInto = n === 1 && items[0].dir ? items[0].path : st.path;
      return [
        menuRow('open', () => items.length && openItem(items[0]), 'Enter', !n),
        'sep',
        menuRow('cut', () => toClipboard('cut'), 'Ctrl+X', !n),
        menuRow('copy', () => toClipboard('copy'), 'Ctrl+C', !n),
        menuRow('paste', () => paste(pasteInto), 'Ctrl+V', !st.clip),
        'sep',
        menuRow('rename', rename, 'F2', n !== 1),
        menuRow('del', confirmDelete, 'Del', !n),
        menuRow('copyPath', copyPath, 'Ctrl+Shift+C'),
        'sep',
        menuRow('props', properties, 'Alt+Enter', n !== 1),
      ];
    }

    function backgroundMenu() {
      return [
        menuRow('newFolder', newFolder, 'Ctrl+Shift+N'),
        menuRow('newFile', newFile, null),
        'sep',
        menuRow('paste', () => paste(st.path), 'Ctrl+V', !st.clip),
        menuRow('selectAll', selectAll, 'Ctrl+A'),
        menuRow('refresh', refresh, 'F5'),
        'sep',
        menuRow('details', () => setView('details'), null),
        menuRow('icons', () => setView('icons'), null),
      ];
    }

    // ------------------------------------------------------ list events

    const rowIndexOf = (target) => {
      const row = target && target.closest ? target.closest('.row') : null;
      return row && els.list.contains(row) ? Number(row.dataset.i) : -1;
    };
    const ctrlOf = (e) => e.ctrlKey || e.metaKey;

    function onListClick(e) {
      const index = rowIndexOf(e.target);
      if (index >= 0) {
        clickRow(index, { shift: e.shiftKey, ctrl: ctrlOf(e) });
        return;
      }
      const col = e.target.closest && e.target.closest('.lhead .col');
      if (col) {
        setSort(col.dataset.key);
        return;
      }
      if (!(e.target.closest && e.target.closest('.lhead'))) clearSelection();
    }

    function onListDoubleClick(e) {
      const index = rowIndexOf(e.target);
      if (index >= 0) openItem(st.shown[index]);
    }

    function onListContextMenu(e) {
      e.preventDefault();
      const index = rowIndexOf(e.target);
      if (index >= 0) {
        if (!st.sel.has(st.shown[index].path)) clickRow(index, {});
        openMenu(itemMenu(), e.clientX, e.clientY);
      } else {
        openMenu(backgroundMenu(), e.clientX, e.clientY);
      }
    }

    // ------------------------------------------------------ drag and drop

    function onDragStart(e) {
      const index = rowIndexOf(e.target);
      if (index < 0) return;
      if (!st.sel.has(st.shown[index].path)) clickRow(index, {});
      dragPaths = [...st.sel];
      if (e.dataTransfer) {
        e.dataTransfer.effectAllowed = 'copyMove';
        e.dataTransfer.setData('text/plain', dragPaths.join('\n'));
      }
    }

    function markDropRow(row) {
      if (dropRow === row) return;
      if (dropRow) dropRow.classList.remove('drop');
      dropRow = row;
      if (row) row.classList.add('drop');
    }

    // Only the page's own drag onto a folder that is not itself dragged.
    function dropTargetOf(e) {
      if (!dragPaths) return null;
      const index = rowIndexOf(e.target);
      const entry = index >= 0 ? st.shown[index] : null;
      return entry && entry.dir && !dragPaths.includes(entry.path) ? entry : null;
    }

    function onDragOver(e) {
      const entry = dropTargetOf(e);
      if (!entry) {
        markDropRow(null);
        return;
      }
      e.preventDefault();
      if (e.dataTransfer) e.dataTransfer.dropEffect = ctrlOf(e) ? 'copy' : 'move';
      markDropRow(e.target.closest('.row'));
    }

    function onDragLeave(e) {
      if (dropRow && !(e.relatedTarget && dropRow.contains(e.relatedTarget))) markDropRow(null);
    }

    function onDrop(e) {
      const entry = dropTargetOf(e);
      markDropRow(null);
      if (!entry) return;
      e.preventDefault();
      const sources = dragPaths;
      dragPaths = null;
      if (ctrlOf(e)) change('fm_copy', { sources, dest: entry.path }, 'pasted');
      else change('fm_move', { sources, dest: entry.path }, 'moved');
    }

    function onDragEnd() {
      dragPaths = null;
      markDropRow(null);
    }

    // ---------------------------------------------------------- keyboard

    function onKeyDown(e) {
      const key = e.key;
      const lower = key.length === 1 ? key.toLowerCase() : key;
      const ctrl = ctrlOf(e);
      if (dialog) {
        if (key === 'Escape') closeDialog();
        return;
      }
      if (key === 'Escape') {
        closeMenu();
        if (isTextField(doc.activeElement)) doc.activeElement.blur();
        return;
      }
      const act = (fn) => {
        e.preventDefault();
        fn();
      };
      if ((ctrl && lower === 'f') || key === 'F3') return act(() => els.q.focus());
      if ((ctrl && lower === 'l') || (e.altKey && lower === 'd')) return act(openAddress);
      if (key === 'F5') return act(refresh);
      if (e.altKey && key === 'ArrowLeft') return act(L === 'fa' ? forward : back);
      if (e.altKey && key === 'ArrowRight') return act(L === 'fa' ? back : forward);
      if (e.altKey && key === 'ArrowUp') return act(up);
      if (isTextField(doc.activeElement)) return;
      if (key === 'Backspace') return act(back);
      if (e.altKey && key === 'Enter') return act(properties);
      if (key === 'Enter') return act(() => openItems(selectedItems()));
      if (key === 'Delete') return act(confirmDelete);
      if (key === 'F2') return act(rename);
      if (ctrl && e.shiftKey && lower === 'n') return act(newFolder);
      if (ctrl && e.shiftKey && lower === 'c') return act(copyPath);
      if (ctrl && lower === 'a') return act(selectAll);
      if (ctrl && lower === 'c') return act(() => toClipboard('copy'));
      if (ctrl && lower === 'x') return act(() => toClipboard('cut'));
      if (ctrl && lower === 'v') return act(() => paste(st.path));
      if (['ArrowDown', 'ArrowUp', 'Home', 'End'].includes(key) && st.shown.length) {
        return act(() => {
          const index = moveTarget(st.lead, key, st.shown.length);
          clickRow(index, { shift: e.shiftKey, ctrl: false });
          scrollRowIntoView(index);
        });
      }
      if ([...key].length === 1 && !ctrl && !e.altKey) {
        const index = typeAheadIndex(st.shown, key);
        if (index >= 0) {
          clickRow(index, {});
          scrollRowIntoView(index);
        }
      }
      return undefined;
    }

    // ---------------------------------------------------------- handlers

    function attachHandlers() {
      els.back.addEventListener('click', back);
      els.fwd.addEventListener('click', forward);
      els.up.addEventListener('click', up);
      els.reload.addEventListener('click', () => refresh());
      els.crumbs.addEventListener('click', (e) => {
        const crumb = e.target.closest('.crumb');
        if (crumb) go(crumb.dataset.path, true);
        else if (!e.target.closest('input.addr')) openAddress();
      });
      els.q.addEventListener('input', onSearchInput);
      // The search field's own clear button, and Escape once the focus has
      // left the box, empty it without an input event: WebKit sends a
      // change and a search event instead.
      for (const type of ['change', 'search']) {
        els.q.addEventListener(type, () => {
          if (els.q.value.trim() !== st.searchQ) onSearchInput();
        });
      }
      els.cmdbar.addEventListener('click', (e) => {
        const button = e.target.closest('button.cb');
        if (button && !button.disabled) runCommand(button.dataset.cmd, button, e);
      });
      els.side.addEventListener('click', (e) => {
        const place = e.target.closest('.place');
        if (place) go(place.dataset.path, true);
      });
      const main = els.main;
      main.addEventListener('click', onListClick);
      main.addEventListener('dblclick', onListDoubleClick);
      main.addEventListener('contextmenu', onListContextMenu);
      main.addEventListener('dragstart', onDragStart);
      main.addEventListener('dragover', onDragOver);
      main.addEventListener('dragleave', onDragLeave);
      main.addEventListener('drop', onDrop);
      main.addEventListener('dragend', onDragEnd);
      let framePending = false;
      const redrawSoon = () => {
        if (framePending) return;
        framePending = true;
        const frame = win.requestAnimationFrame ? win.requestAnimationFrame.bind(win) : (fn) => clock.setTimeout(fn, 16);
        frame(() => {
          framePending = false;
          renderWindow();
        });
      };
      main.addEventListener('scroll', redrawSoon, { passive: true });
      win.addEventListener('resize', () => {
        redrawSoon();
        showCrumbsEnd();
      });
      els.menu.addEventListener('click', (e) => {
        const item = e.target.closest('.mi');
        if (!item) return;
        const row = menuActions[Number(item.dataset.i)];
        if (!row || row.disabled) return;
        closeMenu();
        row.action();
      });
      doc.addEventListener('click', (e) => {
        if (e === menuOpener) return;
        if (!els.menu.hidden && !els.menu.contains(e.target)) closeMenu();
      });
      els.scrim.addEventListener('click', (e) => {
        if (e.target === els.scrim) closeDialog();
      });
      els.dlg.addEventListener('click', (e) => {
        const button = e.target.closest('button[data-act]');
        if (!button) return;
        if (button.dataset.act === 'ok') confirmDialog();
        else closeDialog();
      });
      // The webview's own menu (Back, Reload) would throw the page's state
      // away; text fields keep theirs for copy and paste.
      doc.addEventListener('contextmenu', (e) => {
        if (!isTextField(e.target)) e.preventDefault();
      });
      doc.addEventListener('keydown', onKeyDown);
      doc.addEventListener('mouseup', (e) => sideButton(e.button));
      // WebKitGTK gives the page the side buttons as the primary button;
      // the shell takes them and hands them over as an event.
      const events = win.__SHELL__ && win.__SHELL__.event;
      if (events && typeof events.listen === 'function') {
        Promise.resolve()
          .then(() => events.listen('shell://mouse-button', (message) => sideButton(message.payload && message.payload.button)))
          .catch(() => {});
      }
    }

    // A release of the mouse's back (3) or forward (4) button.
    function sideButton(button) {
      if (button === 3) back();
      else if (button === 4) forward();
    }

    // ------------------------------------------------------------- start

    async function start() {
      els.app.hidden = false;
      applyChrome();
      attachHandlers();
      renderCmdbar();
      renderStatus();
      let roots;
      try {
        roots = await call('fm_roots', {});
      } catch (err) {
        fail(err);
        return;
      }
      st.places = Array.isArray(roots && roots.places) ? roots.places : [];
      st.drives = Array.isArray(roots && roots.drives) ? roots.drives : [];
      st.sep = (roots && roots.sep) || '/';
      renderSide();
      const firstPlace = st.places.length ? st.places[0].path : '';
      const last = stored('last', null);
      const startAt = (typeof last === 'string' && last) || firstPlace || (st.drives.length ? st.drives[0].path : '');
      const opened = await go(startAt, false);
      if (opened === false && firstPlace && firstPlace !== startAt) await go(firstPlace, false);
      call('kelmo_app_ready', {}).catch(() => {});
    }

    return {
      start,
      state: st,
      language: () => L,
      go,
      refresh,
      openItems,
      selectedItems,
    };
  }

  // Starts the page in the desktop shell; in a plain browser the document
  // shows its landing card and the script leaves everything alone.
  // The framework's page API, or the bare invoke entry that the mobile shim
  // installs under the framework's IPC name.
  function findInvoke(win) {
    const core = win.__SHELL__ && win.__SHELL__.core;
    if (core && typeof core.invoke === 'function') return (command, args) => core.invoke(command, args);
    const ipc = win.__SHELL_IPC__;
    if (ipc && typeof ipc.invoke === 'function') return (command, args) => ipc.invoke(command, args);
    return null;
  }

  function boot(win) {
    const invoke = findInvoke(win);
    if (!invoke) return null;
    const page = createFileManager(win, invoke);
    page.start();
    return page;
  }

  return {
    MESSAGES,
    LANGUAGES,
    translate,
    translateMarkup,
    pickLanguage,
    formatNumber,
    formatSize,
    formatDate,
    breadcrumbs,
    joinPath,
    folderOf,
    typeName,
    fileKind,
    validSort,
    nextSort,
    sortEntries,
    clickSelection,
    moveTarget,
    typeAheadIndex,
    nameSelectionEnd,
    quickFilter,
    menuPosition,
    visibleLines,
    gridColumns,
    readStored,
    writeStored,
    errorText,
    escapeHtml,
    createFileManager,
    boot,
  };
})();

if (typeof module === 'object' && module && module.exports) module.exports = KelmoFM;
else KelmoFM.boot(window);
