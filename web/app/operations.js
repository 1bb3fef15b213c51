// What changes files or hands them on: paste, rename, new folder and
// file, delete, properties, copy path and open.
"use strict";

const { escapeHtml } = require("./markup.js");
const { formatDate, formatSize, typeMarkup } = require("./format.js");
const { joinPath, folderOf } = require("./navigation.js");

function operations(page) {
  const { win, doc, st, t, tm, num, call, fail, toast } = page;

  // Every change of files: its success notice, then the folder again;
  // a failure shows the command's own text and refreshes all the same.
  async function change(command, args, successKey) {
    try {
      const answer = await call(command, args);
      if (successKey) toast(tm(successKey, { n: num(Number(answer && answer.done) || 0) }));
    } catch (err) {
      fail(err);
    }
    await page.refresh();
  }

  function toClipboard(op) {
    const items = page.selectedItems();
    if (!items.length) return;
    st.clip = { op, paths: items.map((entry) => entry.path) };
    page.drawList();
  }

  function paste(dest) {
    const clip = st.clip;
    if (!clip) return Promise.resolve();
    if (clip.op === "cut") {
      st.clip = null;
      return change("fm_move", { sources: clip.paths, dest }, "moved");
    }
    return change("fm_copy", { sources: clip.paths, dest }, "pasted");
  }

  function rename() {
    const items = page.selectedItems();
    if (items.length !== 1) return;
    const [item] = items;
    page.openDialog({
      title: t("renameTitle"),
      value: item.name,
      onConfirm: (name) => {
        if (name !== item.name) change("fm_rename", { path: item.path, name });
      },
    });
  }

  function askNewName(command, titleKey, nameKey) {
    page.openDialog({
      title: t(titleKey),
      value: t(nameKey),
      onConfirm: (name) => change(command, { path: joinPath(st.path, name, st.sep) }),
    });
  }
  const newFolder = () => askNewName("fm_mkdir", "newFolder", "newFolderName");
  const newFile = () => askNewName("fm_new_file", "newFile", "newFileName");

  function confirmDelete() {
    const items = page.selectedItems();
    if (!items.length) return;
    page.openDialog({
      title: t("delTitle"),
      body: tm("delBody", { n: num(items.length) }),
      onConfirm: () => change("fm_trash", { paths: items.map((entry) => entry.path) }, "trashed"),
    });
  }

  async function properties() {
    const items = page.selectedItems();
    if (items.length !== 1) return;
    let answer;
    try {
      answer = await call("fm_props", { path: items[0].path });
    } catch (err) {
      fail(err);
      return;
    }
    const contains = answer.contains;
    const details = [
      [t("type"), typeMarkup(answer, page.L)],
      // Search results lie below the folder shown, each in its own folder.
      [t("location"), escapeHtml(folderOf(items[0].path, items[0].name))],
      [t("size"), escapeHtml(formatSize(contains ? contains.bytes : answer.size, page.L))],
    ];
    if (contains)
      details.push([
        t("contains"),
        tm("filesDirs", { f: num(contains.files), d: num(contains.dirs) }),
      ]);
    details.push(
      [t("created"), escapeHtml(formatDate(answer.created, page.L))],
      [t("modified"), escapeHtml(formatDate(answer.modified, page.L))],
      [t("readonly"), escapeHtml(t(answer.readonly ? "yes" : "no"))],
    );
    page.openDialog({ title: answer.name, details, closeOnly: true });
  }

  function copyPath() {
    const items = page.selectedItems();
    const text = items.length ? items.map((entry) => entry.path).join("\n") : st.path;
    writeSystemClipboard(text).then(
      () => toast(escapeHtml(t("copied"))),
      () => {},
    );
  }

  function writeSystemClipboard(text) {
    const clipboard = win.navigator && win.navigator.clipboard;
    if (clipboard && typeof clipboard.writeText === "function") {
      return Promise.resolve()
        .then(() => clipboard.writeText(text))
        .catch(() => copyWithSelection(text));
    }
    return Promise.resolve().then(() => copyWithSelection(text));
  }

  // For pages the webview does not count as a secure context.
  function copyWithSelection(text) {
    const area = doc.createElement("textarea");
    area.value = text;
    area.style.cssText = "position:fixed;opacity:0";
    doc.body.appendChild(area);
    area.select();
    const ok = typeof doc.execCommand === "function" && doc.execCommand("copy");
    area.remove();
    if (!ok) throw new Error("clipboard refused");
  }

  async function openItem(entry) {
    if (entry.dir) {
      await page.go(entry.path, true);
      return;
    }
    try {
      await call("fm_open", { path: entry.path });
    } catch (err) {
      fail(err);
    }
  }

  async function openItems(items) {
    for (const entry of items) await openItem(entry);
  }

  return {
    toClipboard,
    paste,
    rename,
    newFolder,
    newFile,
    confirmDelete,
    properties,
    copyPath,
    openItem,
    openItems,
    change,
  };
}

module.exports = { operations };
