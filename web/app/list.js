// The list of the folder shown: its rows in the details or icon view,
// drawn only where the viewport can show them, the header row, the status
// bar, and the mouse on the list.
//
// Big folders: only the rows inside the list area's viewport (plus a
// margin) exist in the document; selection, ranges, keyboard moves,
// type-ahead and select all work on the page's row model, so they reach
// every row.
"use strict";

const { escapeHtml, isolate } = require("./markup.js");
const { formatDate, formatSize, typeMarkup } = require("./format.js");
const { itemIcon } = require("./icons.js");
const { sortEntries } = require("./sort.js");
const { ctrlOf } = require("./dom.js");

const ROW_PITCH = 32; // details rows; measured again once the page has layout
const TILE_MIN = 110;
const TILE_GAP = 4;
const TILE_PITCH = 124;
const FALLBACK_VIEW_HEIGHT = 800;

function quickFilter(entries, showHidden, query) {
  const q = query.toLowerCase();
  return entries.filter(
    (entry) =>
      (showHidden || !entry.hidden) &&
      (!q ||
        String(entry.name ?? "")
          .toLowerCase()
          .includes(q)),
  );
}

// Lines (rows, or lines of tiles) to draw for a viewport, with a margin
// above and below so that scrolling never shows a gap.
function visibleLines(scrollTop, viewHeight, pitch, lines, margin = 8) {
  const first = Math.max(0, Math.floor(scrollTop / pitch) - margin);
  const last = Math.min(lines, Math.ceil((scrollTop + viewHeight) / pitch) + margin);
  return { first, last: Math.max(first, last) };
}

const gridColumns = (width, tileMin, gap) =>
  Math.max(1, Math.floor((width + gap) / (tileMin + gap)));

function list(page) {
  const { win, els, st, t, tm, num } = page;
  let cutPaths = new Set();

  // Sorting a big folder is the slow step, so the sorted order is kept
  // until the entries, the sort or the language change; filtering a
  // sorted list keeps it sorted.
  let sortedFor = null;
  let sorted = [];
  function sortedEntries() {
    if (
      !sortedFor ||
      sortedFor.entries !== st.entries ||
      sortedFor.sort !== st.sort ||
      sortedFor.lang !== page.L
    ) {
      sorted = sortEntries(st.entries, st.sort, page.L);
      sortedFor = { entries: st.entries, sort: st.sort, lang: page.L };
    }
    return sorted;
  }

  // Row geometry of the drawn list; pitches are measured once layout exists.
  const grid = {
    rowsEl: null,
    sliceEl: null,
    first: 0,
    last: 0,
    cols: 1,
    rowPitch: ROW_PITCH,
    tilePitch: TILE_PITCH,
  };

  function showEmptyList(text) {
    grid.rowsEl = null;
    grid.sliceEl = null;
    els.list.innerHTML = `${headerHtml()}<div class="empty">${escapeHtml(text)}</div>`;
  }

  function headerHtml() {
    if (st.view !== "details") return "";
    const [key, dir] = st.sort;
    const cols = [
      ["name", "c-name"],
      ["modified", "c-date"],
      ["type", "c-type"],
      ["size", "c-size"],
    ];
    return `<div class="lhead">${cols
      .map(
        ([k, cls]) =>
          `<button type="button" class="col ${cls}" data-key="${k}">${escapeHtml(t(k))}${k === key ? (dir === 1 ? " ▲" : " ▼") : ""}</button>`,
      )
      .join("")}</div>`;
  }

  function drawList() {
    const filtering = st.searchQ && !st.searching;
    st.shown = quickFilter(sortedEntries(), st.showHidden, filtering ? st.searchQ : "");
    cutPaths = new Set(st.clip && st.clip.op === "cut" ? st.clip.paths : []);
    if (!st.shown.length) {
      showEmptyList(t(st.searchQ ? "noResults" : "emptyFolder"));
    } else {
      // The rows box spans the whole width also where the style sheet lays
      // the list out as a grid of tiles; the slice holds the tiles then.
      els.list.innerHTML = `${headerHtml()}<div class="rows" style="position:relative;grid-column:1/-1"><div class="slice"></div></div>`;
      grid.rowsEl = els.list.querySelector(".rows");
      grid.sliceEl = grid.rowsEl.firstChild;
      grid.first = grid.last = 0;
      renderWindow(true);
    }
    page.renderCmdbar();
    renderStatus();
  }

  const isIcons = () => st.view === "icons";
  const pitch = () => (isIcons() ? grid.tilePitch : grid.rowPitch);
  const lineOf = (index) => (isIcons() ? Math.floor(index / grid.cols) : index);

  // Where the rows start inside the scrolled list area, and how much of
  // it shows. Without layout (a hidden page) a window height is assumed.
  function viewport() {
    const main = els.main;
    const box = main.getBoundingClientRect();
    const rowsTop =
      grid.rowsEl && box.height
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
    const { first, last } = visibleLines(
      Math.max(0, els.main.scrollTop - view.rowsTop),
      view.height,
      pitch(),
      lines,
    );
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
      return html.join("");
    };
    if (force || to <= oldFrom || from >= oldTo || slice.children.length !== oldTo - oldFrom) {
      if (isIcons()) {
        slice.style.setProperty("display", "grid");
        slice.style.setProperty("grid-template-columns", `repeat(${cols}, minmax(0, 1fr))`);
        slice.style.setProperty("gap", `${TILE_GAP}px`);
      }
      slice.innerHTML = rowsHtml(from, to);
      measurePitch();
      return;
    }
    for (let i = oldFrom; i < Math.min(from, oldTo); i++) slice.firstElementChild.remove();
    for (let i = Math.max(to, oldFrom); i < oldTo; i++) slice.lastElementChild.remove();
    if (from < oldFrom) slice.insertAdjacentHTML("afterbegin", rowsHtml(from, oldFrom));
    if (to > oldTo) slice.insertAdjacentHTML("beforeend", rowsHtml(oldTo, to));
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
    const key = isIcons() ? "tilePitch" : "rowPitch";
    if (Math.abs(measured - grid[key]) < 0.5) return;
    grid[key] = measured;
    renderWindow(true);
  }

  function rowHtml(entry, index) {
    const classes = ["row"];
    if (st.sel.has(entry.path)) classes.push("sel");
    if (entry.hidden) classes.push("hid");
    if (cutPaths.has(entry.path)) classes.push("cut");
    return (
      `<div class="${classes.join(" ")}" data-i="${index}" draggable="true" title="${escapeHtml(entry.path)}">` +
      `<span class="c-name">${itemIcon(entry, isIcons() ? 56 : 20)}<b>${escapeHtml(entry.name)}</b></span>` +
      `<span class="c-date">${escapeHtml(formatDate(entry.modified, page.L))}</span>` +
      `<span class="c-type">${typeMarkup(entry, page.L)}</span>` +
      `<span class="c-size">${entry.dir ? "" : escapeHtml(formatSize(entry.size, page.L))}</span></div>`
    );
  }

  function drawnRows() {
    return grid.sliceEl ? [...grid.sliceEl.children] : [];
  }

  function repaintSelection() {
    for (const row of drawnRows()) {
      row.classList.toggle("sel", st.sel.has(st.shown[Number(row.dataset.i)].path));
    }
    page.renderCmdbar();
    renderStatus();
    page.renderPreview();
  }

  function scrollRowIntoView(index) {
    if (!grid.rowsEl) return;
    const main = els.main;
    const view = viewport();
    const head = els.list.querySelector(".lhead");
    const headHeight = head ? head.offsetHeight : 0;
    const top = view.rowsTop + lineOf(index) * pitch();
    if (top - headHeight < main.scrollTop) main.scrollTop = Math.max(0, top - headHeight);
    else if (top + pitch() > main.scrollTop + view.height)
      main.scrollTop = top + pitch() - view.height;
    renderWindow();
  }

  function renderStatus() {
    const parts = [tm("items", { n: num(st.shown.length) })];
    if (st.sel.size) {
      let markup = tm("selected", { n: num(st.sel.size) });
      const bytes = page
        .selectedItems()
        .reduce((sum, entry) => sum + (entry.dir ? 0 : Number(entry.size) || 0), 0);
      if (bytes > 0) markup += ` · ${isolate(formatSize(bytes, page.L))}`;
      parts.push(markup);
    }
    setStatus(parts);
  }

  function setStatus(parts) {
    els.status.innerHTML = parts.map((markup) => `<span>${markup}</span>`).join("");
  }

  const rowIndexOf = (target) => {
    const row = target && target.closest ? target.closest(".row") : null;
    return row && els.list.contains(row) ? Number(row.dataset.i) : -1;
  };

  function onListClick(e) {
    const index = rowIndexOf(e.target);
    if (index >= 0) {
      page.clickRow(index, { shift: e.shiftKey, ctrl: ctrlOf(e) });
      return;
    }
    const col = e.target.closest && e.target.closest(".lhead .col");
    if (col) {
      page.setSort(col.dataset.key);
      return;
    }
    if (!(e.target.closest && e.target.closest(".lhead"))) page.clearSelection();
  }

  function onListDoubleClick(e) {
    const index = rowIndexOf(e.target);
    if (index >= 0) page.openItem(st.shown[index]);
  }

  function onListContextMenu(e) {
    e.preventDefault();
    const index = rowIndexOf(e.target);
    if (index >= 0) {
      if (!st.sel.has(st.shown[index].path)) page.clickRow(index, {});
      page.openMenu(page.itemMenu(), e.clientX, e.clientY);
    } else {
      page.openMenu(page.backgroundMenu(), e.clientX, e.clientY);
    }
  }

  return {
    showEmptyList,
    drawList,
    isIcons,
    renderWindow,
    repaintSelection,
    scrollRowIntoView,
    renderStatus,
    setStatus,
    rowIndexOf,
    onListClick,
    onListDoubleClick,
    onListContextMenu,
  };
}

module.exports = { quickFilter, visibleLines, gridColumns, list };
