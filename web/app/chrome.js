// What every part of the page shows through: the language, title and
// tooltips of the document, and the toasts.
"use strict";

const { escapeHtml, errorText, isolate } = require("./markup.js");

const TOAST_MS = 3200;

function chrome(page) {
  const { doc, els, st, clock, t } = page;
  let toastTimer = null;

  function applyChrome() {
    const root = doc.documentElement;
    root.lang = page.L;
    root.dir = page.L === "fa" ? "rtl" : "ltr";
    doc.title = t("title");
    for (const el of doc.querySelectorAll("[data-t-title]")) {
      const text = t(el.getAttribute("data-t-title"));
      el.title = text;
      el.setAttribute("aria-label", text);
    }
    if (els.q) els.q.placeholder = t("search");
    els.main.classList.toggle("grid", st.view === "icons");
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

  // The toast `failed` followed by the error's own text.
  const fail = (err) => toast(escapeHtml(t("failed")) + isolate(errorText(err)));

  return { applyChrome, toast, fail };
}

module.exports = { chrome };
