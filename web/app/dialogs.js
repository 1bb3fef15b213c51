// The one dialog of the page: a title, an optional body, input or list of
// details, and its buttons.
"use strict";

const { escapeHtml } = require("./markup.js");

// The part of a name a person usually wants to change: before the last
// dot, unless that dot starts the name (.gitignore).
function nameSelectionEnd(name) {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? dot : name.length;
}

function dialogs(page) {
  const { els, t } = page;
  let dialog = null; // {onConfirm, input} while a dialog is open

  // One dialog at a time: a title, an optional body, input or list of
  // details, and Cancel with OK (or Close alone). The body and the values
  // of the details come as markup.
  function openDialog({ title, body, value, details, closeOnly = false, onConfirm }) {
    page.closeMenu();
    const parts = [`<div class="dlg-body"><h2>${escapeHtml(title)}</h2>`];
    if (body) parts.push(`<p>${body}</p>`);
    if (value !== undefined)
      parts.push('<input class="dlg-input" type="text" spellcheck="false" autocomplete="off">');
    if (details) {
      parts.push(
        `<dl class="dlg-details">${details
          .map(([k, v]) => `<dt>${escapeHtml(k)}</dt><dd>${v}</dd>`)
          .join("")}</dl>`,
      );
    }
    parts.push('</div><div class="dlg-btns">');
    parts.push(
      closeOnly
        ? `<button type="button" class="btn primary" data-act="cancel">${escapeHtml(t("close"))}</button>`
        : `<button type="button" class="btn" data-act="cancel">${escapeHtml(t("cancel"))}</button><button type="button" class="btn primary" data-act="ok">${escapeHtml(t("ok"))}</button>`,
    );
    parts.push("</div>");
    els.dlg.innerHTML = parts.join("");
    const input = els.dlg.querySelector(".dlg-input");
    dialog = { onConfirm, input };
    els.scrim.hidden = false;
    if (input) {
      input.value = value;
      input.focus();
      input.setSelectionRange(0, nameSelectionEnd(value));
      input.addEventListener("keydown", (e) => {
        if (e.key === "Enter") {
          // Handled here alone: once the dialog is closed the list's Enter
          // would open the selected items.
          e.preventDefault();
          e.stopPropagation();
          confirmDialog();
        }
      });
    } else {
      els.dlg.querySelector(".btn.primary").focus();
    }
  }

  function closeDialog() {
    if (!dialog) return;
    dialog = null;
    els.scrim.hidden = true;
    els.dlg.innerHTML = "";
    els.main.focus();
  }

  function confirmDialog() {
    if (!dialog) return;
    const { onConfirm, input } = dialog;
    const value = input ? input.value.trim() : true;
    closeDialog();
    if (value && onConfirm) onConfirm(value);
  }

  const isDialogOpen = () => dialog !== null;

  // A click on the dimmed layer outside the dialog closes it.
  function onScrimClick(e) {
    if (e.target === els.scrim) closeDialog();
  }

  function onDialogClick(e) {
    const button = e.target.closest("button[data-act]");
    if (!button) return;
    if (button.dataset.act === "ok") confirmDialog();
    else closeDialog();
  }

  return { openDialog, closeDialog, isDialogOpen, onScrimClick, onDialogClick };
}

module.exports = { nameSelectionEnd, dialogs };
