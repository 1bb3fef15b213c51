// The one menu element of the page: the item and background menus, and
// the drop-down menus of the command bar.
"use strict";

const { escapeHtml } = require("./markup.js");
const { LANGUAGES, LANGUAGE_NAMES } = require("./texts.js");
const { glyph } = require("./icons.js");
const { SORT_KEYS } = require("./sort.js");

function menuPosition(x, y, width, height, viewWidth, viewHeight) {
  return {
    left: Math.max(4, Math.min(x, viewWidth - width - 6)),
    top: Math.max(4, Math.min(y, viewHeight - height - 6)),
  };
}

function menus(page) {
  const { win, doc, els, st, t } = page;
  let menuOpener = null; // the click event that opened the menu
  let menuActions = [];

  // Rows: {label, action, key, disabled, icon} or 'sep'.
  function openMenu(rows, x, y) {
    const menu = els.menu;
    menuActions = [];
    menu.innerHTML = rows
      .map((row) => {
        if (row === "sep") return '<div class="msep" role="separator"></div>';
        menuActions.push(row);
        const i = menuActions.length - 1;
        return (
          `<div class="mi${row.disabled ? " dis" : ""}" role="menuitem" data-i="${i}"${row.disabled ? ' aria-disabled="true"' : ""}>` +
          `${row.icon ? glyph(row.icon) : ""}<span class="ml">${escapeHtml(row.label)}</span>` +
          `${row.key ? `<span class="mk" dir="ltr">${escapeHtml(row.key)}</span>` : ""}</div>`
        );
      })
      .join("");
    menu.hidden = false;
    menu.style.left = "0px";
    menu.style.top = "0px";
    const { left, top } = menuPosition(
      x,
      y,
      menu.offsetWidth,
      menu.offsetHeight,
      win.innerWidth || doc.documentElement.clientWidth,
      win.innerHeight || doc.documentElement.clientHeight,
    );
    menu.style.left = `${left}px`;
    menu.style.top = `${top}px`;
  }

  function openMenuUnder(button, event, rows) {
    menuOpener = event || null;
    const rect = button.getBoundingClientRect();
    openMenu(rows, rect.left, rect.bottom);
    if (doc.documentElement.dir === "rtl" && els.menu.offsetWidth) {
      // In right-to-left layouts the menu hangs from the button's right edge.
      const { left } = menuPosition(
        rect.right - els.menu.offsetWidth,
        rect.bottom,
        els.menu.offsetWidth,
        els.menu.offsetHeight,
        win.innerWidth,
        win.innerHeight,
      );
      els.menu.style.left = `${left}px`;
    }
  }

  function closeMenu() {
    if (els.menu.hidden) return;
    els.menu.hidden = true;
    els.menu.innerHTML = "";
    menuActions = [];
  }

  const menuRow = (key, action, shortcut, disabled = false, icon) => ({
    label: t(key),
    action,
    key: shortcut,
    disabled,
    icon,
  });

  function sortMenu() {
    return SORT_KEYS.map((key) =>
      menuRow(key, () => page.setSort(key), null, false, st.sort[0] === key ? "check" : null),
    );
  }

  function viewMenu() {
    return [
      menuRow(
        "details",
        () => page.setView("details"),
        null,
        false,
        st.view === "details" ? "check" : null,
      ),
      menuRow(
        "icons",
        () => page.setView("icons"),
        null,
        false,
        st.view === "icons" ? "check" : null,
      ),
      "sep",
      ...LANGUAGES.map((lang) => ({
        label: LANGUAGE_NAMES[lang],
        action: () => page.setLanguage(lang),
        icon: page.L === lang ? "check" : null,
      })),
    ];
  }

  function itemMenu() {
    const items = page.selectedItems();
    const n = items.length;
    const pasteInto = n === 1 && items[0].dir ? items[0].path : st.path;
    return [
      menuRow("open", () => items.length && page.openItem(items[0]), "Enter", !n),
      "sep",
      menuRow("cut", () => page.toClipboard("cut"), "Ctrl+X", !n),
      menuRow("copy", () => page.toClipboard("copy"), "Ctrl+C", !n),
      menuRow("paste", () => page.paste(pasteInto), "Ctrl+V", !st.clip),
      "sep",
      menuRow("rename", page.rename, "F2", n !== 1),
      menuRow("del", page.confirmDelete, "Del", !n),
      menuRow("copyPath", page.copyPath, "Ctrl+Shift+C"),
      "sep",
      menuRow("props", page.properties, "Alt+Enter", n !== 1),
    ];
  }

  function backgroundMenu() {
    return [
      menuRow("newFolder", page.newFolder, "Ctrl+Shift+N"),
      menuRow("newFile", page.newFile, null),
      "sep",
      menuRow("paste", () => page.paste(st.path), "Ctrl+V", !st.clip),
      menuRow("selectAll", page.selectAll, "Ctrl+A"),
      menuRow("refresh", page.refresh, "F5"),
      "sep",
      menuRow("details", () => page.setView("details"), null),
      menuRow("icons", () => page.setView("icons"), null),
    ];
  }

  // A click on an enabled row closes the menu and runs its action.
  function onMenuClick(e) {
    const item = e.target.closest(".mi");
    if (!item) return;
    const row = menuActions[Number(item.dataset.i)];
    if (!row || row.disabled) return;
    closeMenu();
    row.action();
  }

  // A click anywhere outside closes the menu, except the one that opened it.
  function onDocumentClick(e) {
    if (e === menuOpener) return;
    if (!els.menu.hidden && !els.menu.contains(e.target)) closeMenu();
  }

  return {
    openMenu,
    openMenuUnder,
    closeMenu,
    sortMenu,
    viewMenu,
    itemMenu,
    backgroundMenu,
    onMenuClick,
    onDocumentClick,
  };
}

module.exports = { menuPosition, menus };
