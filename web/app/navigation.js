// Going from folder to folder: navigation with its history, the refresh,
// the breadcrumb bar with the address input, and the navigation pane.
"use strict";

const { escapeHtml, errorText } = require("./markup.js");
const { glyph, GLYPHS } = require("./icons.js");

const ADDRESS_BLUR_MS = 150;

// Crumbs of a path: each with its label and the folder it leads to.
function breadcrumbs(path, sep) {
  if (sep === "\\") {
    const crumbs = [];
    for (const part of path.split("\\").filter(Boolean)) {
      const prev = crumbs.length ? crumbs[crumbs.length - 1].path : null;
      const to = prev === null ? `${part}\\` : `${prev.replace(/\\+$/, "")}\\${part}`;
      crumbs.push({ label: part, path: to });
    }
    return crumbs;
  }
  const parts = path.split("/").filter(Boolean);
  return [{ label: "/", path: "/" }].concat(
    parts.map((part, i) => ({ label: part, path: `/${parts.slice(0, i + 1).join("/")}` })),
  );
}

const joinPath = (folder, name, sep) => `${folder.replace(/[\\/]+$/, "")}${sep}${name}`;

// The folder that holds `path`, whose last part is `name`; a root (/, C:\)
// keeps its separator.
function folderOf(path, name) {
  const cut = path.endsWith(name) ? path.slice(0, path.length - name.length) : path;
  const trimmed = cut.replace(/[\\/]+$/, "");
  return trimmed && !/^[A-Za-z]:$/.test(trimmed) ? trimmed : cut;
}

function navigation(page) {
  const { doc, els, st, clock, t, call, fail, store } = page;
  let listRequest = 0; // the navigation whose listing may still be drawn

  function updateNavButtons() {
    els.back.disabled = st.hist.length === 0;
    els.fwd.disabled = st.fwd.length === 0;
    els.up.disabled = !st.parent;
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
    els.q.value = "";
    st.searchQ = "";
    st.searching = false;
    page.cancelSearch();
    page.showEmptyList(t("loading"));
    updateNavButtons();
    const request = ++listRequest;
    let answer;
    try {
      answer = await call("fm_list", { path });
    } catch (err) {
      if (request !== listRequest) return null;
      fail(err);
      if (st.entries.length) page.drawList();
      else page.showEmptyList(errorText(err));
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
    store("last", st.path);
    page.drawList();
    renderCrumbs();
    renderSide();
    page.renderPreview();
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
    page.drawList();
    els.main.scrollTop = scrollTop;
    page.renderWindow();
    page.renderPreview();
  }

  function renderCrumbs() {
    const parts = breadcrumbs(st.path, st.sep).map(
      (crumb) =>
        `<button type="button" class="crumb" data-path="${escapeHtml(crumb.path)}">${escapeHtml(crumb.label)}</button>`,
    );
    // Paths read left to right in every language; the attribute (not only
    // the style) keeps the separator sign from being mirrored.
    els.crumbs.dir = "ltr";
    els.crumbs.innerHTML = parts.join(
      '<span class="crumb-sep" dir="ltr" aria-hidden="true">›</span>',
    );
    showCrumbsEnd();
    updateNavButtons();
  }

  // A path longer than the bar loses its start, not the folder shown.
  function showCrumbsEnd() {
    els.crumbs.scrollLeft = els.crumbs.scrollWidth;
  }

  function openAddress() {
    if (els.crumbs.querySelector("input.addr")) return;
    const input = doc.createElement("input");
    input.className = "addr";
    input.spellcheck = false;
    input.setAttribute("autocomplete", "off");
    input.value = st.path;
    els.crumbs.replaceChildren(input);
    input.focus();
    input.select();
    input.addEventListener("keydown", (e) => {
      if (e.key === "Enter") {
        // The key ends here: the list's Enter would open the selection.
        e.preventDefault();
        e.stopPropagation();
        const target = input.value.trim();
        renderCrumbs();
        els.main.focus();
        go(target, true);
      } else if (e.key === "Escape") {
        renderCrumbs();
      }
    });
    input.addEventListener("blur", () => {
      clock.setTimeout(() => {
        if (input.isConnected) renderCrumbs();
      }, ADDRESS_BLUR_MS);
    });
  }

  function renderSide() {
    const row = (path, icon, label) =>
      `<button type="button" class="place${path === st.path ? " cur" : ""}" data-path="${escapeHtml(path)}" title="${escapeHtml(path)}">${glyph(icon)}<span class="pl">${escapeHtml(label)}</span></button>`;
    const html = [`<div class="side-h">${escapeHtml(t("places"))}</div>`];
    for (const place of st.places)
      html.push(row(place.path, GLYPHS[place.id] ? place.id : "folder", t(place.id)));
    html.push(`<div class="side-h">${escapeHtml(t("drives"))}</div>`);
    for (const drive of st.drives) html.push(row(drive.path, "drive", drive.name));
    els.side.innerHTML = html.join("");
  }

  return { go, back, forward, up, refresh, renderCrumbs, showCrumbsEnd, openAddress, renderSide };
}

module.exports = { breadcrumbs, joinPath, folderOf, navigation };
