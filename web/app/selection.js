// The selection: what a click, Shift and Ctrl do to it, and the items
// it holds.
"use strict";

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
  const to =
    key === "Home" ? 0 : key === "End" ? count - 1 : key === "ArrowDown" ? pos + 1 : pos - 1;
  return Math.max(0, Math.min(count - 1, to));
}

function typeAheadIndex(rows, character) {
  const wanted = character.toLowerCase();
  return rows.findIndex((entry) =>
    String(entry.name ?? "")
      .toLowerCase()
      .startsWith(wanted),
  );
}

function selection(page) {
  const { st } = page;

  function clickRow(index, modifiers) {
    if (index < 0 || index >= st.shown.length) return;
    const next = clickSelection(st.sel, st.anchor, st.shown, index, modifiers);
    st.sel = next.sel;
    st.anchor = next.anchor;
    st.lead = next.lead;
    page.repaintSelection();
  }

  function clearSelection() {
    if (!st.sel.size && st.anchor === null) return;
    st.sel = new Set();
    st.anchor = null;
    st.lead = null;
    page.repaintSelection();
  }

  function selectAll() {
    for (const entry of st.shown) st.sel.add(entry.path);
    page.repaintSelection();
  }

  // The selected entries, in the order of the folder's entries.
  const selectedItems = () =>
    st.sel.size ? st.entries.filter((entry) => st.sel.has(entry.path)) : [];

  return { clickRow, clearSelection, selectAll, selectedItems };
}

module.exports = { clickSelection, moveTarget, typeAheadIndex, selection };
