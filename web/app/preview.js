// The preview pane: the details of the one selected item and, for a file,
// the preview the shell answers.
"use strict";

const { escapeHtml } = require("./markup.js");
const { formatDate, formatSize, typeMarkup } = require("./format.js");
const { itemIcon } = require("./icons.js");

function preview(page) {
  const { els, st, t, tm, num, call } = page;
  let previewRequest = 0;

  function renderPreview() {
    // Any redraw makes earlier preview answers stale, also for a folder.
    const request = ++previewRequest;
    if (!st.showPreview) return;
    const pane = els.preview;
    const items = page.selectedItems();
    if (items.length !== 1) {
      pane.innerHTML = items.length
        ? `<div class="empty">${tm("selected", { n: num(items.length) })}</div>`
        : "";
      return;
    }
    const [item] = items;
    const rows = [[t("type"), typeMarkup(item, page.L)]];
    if (!item.dir) rows.push([t("size"), escapeHtml(formatSize(item.size, page.L))]);
    rows.push([t("modified"), escapeHtml(formatDate(item.modified, page.L))]);
    pane.innerHTML =
      `<div class="pv-media">${item.dir ? `<div class="pv-icon">${itemIcon(item, 96)}</div>` : ""}</div>` +
      `<h3 class="pv-title">${escapeHtml(item.name)}</h3>` +
      `<dl class="pv-details">${rows.map(([k, v]) => `<dt>${escapeHtml(k)}</dt><dd>${v}</dd>`).join("")}</dl>`;
    if (item.dir) return;
    call("fm_preview", { path: item.path }).then(
      (answer) => {
        if (request !== previewRequest || !pane.isConnected) return;
        const media = pane.querySelector(".pv-media");
        if (media) media.innerHTML = previewHtml(answer || {});
      },
      () => {},
    );
  }

  function previewHtml(answer) {
    const empty = (key) => `<div class="empty">${escapeHtml(t(key))}</div>`;
    switch (answer.kind) {
      case "media": {
        const mime = String(answer.mime || "");
        const src = escapeHtml(`data:${mime};base64,${answer.data || ""}`);
        if (mime.startsWith("image/")) return `<img src="${src}" alt="">`;
        if (mime.startsWith("video/")) return `<video src="${src}" controls></video>`;
        if (mime.startsWith("audio/")) return `<audio src="${src}" controls></audio>`;
        if (mime === "application/pdf") return `<embed type="application/pdf" src="${src}">`;
        return "";
      }
      case "text":
        return (
          `<pre class="pv-text" dir="ltr">${escapeHtml(answer.text ?? "")}</pre>` +
          (answer.truncated ? `<small class="pv-note">${escapeHtml(t("truncated"))}</small>` : "")
        );
      case "big":
        return empty("tooBig");
      default:
        return empty("cantPreview");
    }
  }

  return { renderPreview };
}

module.exports = { preview };
