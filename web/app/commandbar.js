// The command bar, and the view choices it and the menus make: sort,
// view, language, preview pane and hidden items.
"use strict";

const { escapeHtml } = require("./markup.js");
const { glyph } = require("./icons.js");
const { nextSort } = require("./sort.js");

function commandbar(page) {
  const { els, st, t, store } = page;

  function renderCmdbar() {
    const n = st.sel.size;
    const button = (cmd, icon, withLabel, disabled = false, pressed = null) => {
      const label = t(cmd);
      return `<button type="button" class="cb${withLabel ? " lbl" : ""}" data-cmd="${cmd}" title="${escapeHtml(label)}" aria-label="${escapeHtml(label)}"${disabled ? " disabled" : ""}${pressed === null ? "" : ` aria-pressed="${pressed}"`}>${glyph(icon)}${withLabel ? `<span>${escapeHtml(label)}</span>` : ""}</button>`;
    };
    const groups = [
      [button("newFolder", "newFolder", true), button("newFile", "newFile", true)],
      [
        button("cut", "cut", false, !n),
        button("copy", "copy", false, !n),
        button("paste", "paste", false, !st.clip),
        button("rename", "rename", false, n !== 1),
        button("del", "del", false, !n),
      ],
      [button("open", "open", true, !n), button("props", "props", true, n !== 1)],
      [
        button("sort", "sort", true),
        button("view", page.isIcons() ? "iconView" : "listView", true),
        button("preview", "preview", false, false, st.showPreview),
        button("hidden", "hidden", false, false, st.showHidden),
      ],
    ];
    els.cmdbar.innerHTML = groups
      .map((group) => group.join(""))
      .join('<span class="cb-sep" aria-hidden="true"></span>');
  }

  function runCommand(cmd, button, event) {
    const actions = {
      newFolder: page.newFolder,
      newFile: page.newFile,
      cut: () => page.toClipboard("cut"),
      copy: () => page.toClipboard("copy"),
      paste: () => page.paste(st.path),
      rename: page.rename,
      del: page.confirmDelete,
      open: () => page.openItems(page.selectedItems()),
      props: page.properties,
      sort: () => page.openMenuUnder(button, event, page.sortMenu()),
      view: () => page.openMenuUnder(button, event, page.viewMenu()),
      preview: togglePreview,
      hidden: toggleHidden,
    };
    if (actions[cmd]) actions[cmd]();
  }

  function setSort(key) {
    st.sort = nextSort(st.sort, key);
    store("sort", st.sort);
    page.drawList();
  }

  function setView(view) {
    st.view = view;
    store("view", view);
    page.applyChrome();
    page.drawList();
  }

  function setLanguage(lang) {
    page.L = lang;
    store("lang", lang);
    page.applyChrome();
    page.renderSide();
    page.drawList();
    page.renderCrumbs();
    page.renderPreview();
  }

  function togglePreview() {
    st.showPreview = !st.showPreview;
    store("preview", st.showPreview);
    page.applyChrome();
    renderCmdbar();
    page.renderPreview();
  }

  function toggleHidden() {
    st.showHidden = !st.showHidden;
    store("hidden", st.showHidden);
    page.drawList();
  }

  return { renderCmdbar, runCommand, setSort, setView, setLanguage };
}

module.exports = { commandbar };
