// Drag and drop inside the list: the selection onto a folder, moved, or
// copied with Ctrl.
"use strict";

const { ctrlOf } = require("./dom.js");

function dragdrop(page) {
  const { st } = page;
  let dragPaths = null;
  let dropRow = null;

  function onDragStart(e) {
    const index = page.rowIndexOf(e.target);
    if (index < 0) return;
    if (!st.sel.has(st.shown[index].path)) page.clickRow(index, {});
    dragPaths = [...st.sel];
    if (e.dataTransfer) {
      e.dataTransfer.effectAllowed = "copyMove";
      e.dataTransfer.setData("text/plain", dragPaths.join("\n"));
    }
  }

  function markDropRow(row) {
    if (dropRow === row) return;
    if (dropRow) dropRow.classList.remove("drop");
    dropRow = row;
    if (row) row.classList.add("drop");
  }

  // Only the page's own drag onto a folder that is not itself dragged.
  function dropTargetOf(e) {
    if (!dragPaths) return null;
    const index = page.rowIndexOf(e.target);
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
    if (e.dataTransfer) e.dataTransfer.dropEffect = ctrlOf(e) ? "copy" : "move";
    markDropRow(e.target.closest(".row"));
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
    if (ctrlOf(e)) page.change("fm_copy", { sources, dest: entry.path }, "pasted");
    else page.change("fm_move", { sources, dest: entry.path }, "moved");
  }

  function onDragEnd() {
    dragPaths = null;
    markDropRow(null);
  }

  return { onDragStart, onDragOver, onDragLeave, onDrop, onDragEnd };
}

module.exports = { dragdrop };
