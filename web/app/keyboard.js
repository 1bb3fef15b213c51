// The keyboard: one table of keys, tested in order, the first match acts.
"use strict";

const { isTextField, ctrlOf } = require("./dom.js");
const { moveTarget, typeAheadIndex } = require("./selection.js");

function keyboard(page) {
  const { doc, els, st } = page;

  function onKeyDown(e) {
    const key = e.key;
    const lower = key.length === 1 ? key.toLowerCase() : key;
    const ctrl = ctrlOf(e);
    if (page.isDialogOpen()) {
      if (key === "Escape") page.closeDialog();
      return;
    }
    if (key === "Escape") {
      page.closeMenu();
      if (isTextField(doc.activeElement)) doc.activeElement.blur();
      return;
    }
    const act = (fn) => {
      e.preventDefault();
      fn();
    };
    if ((ctrl && lower === "f") || key === "F3") return act(() => els.q.focus());
    if ((ctrl && lower === "l") || (e.altKey && lower === "d")) return act(page.openAddress);
    if (key === "F5") return act(page.refresh);
    if (e.altKey && key === "ArrowLeft") return act(page.L === "fa" ? page.forward : page.back);
    if (e.altKey && key === "ArrowRight") return act(page.L === "fa" ? page.back : page.forward);
    if (e.altKey && key === "ArrowUp") return act(page.up);
    if (isTextField(doc.activeElement)) return;
    if (key === "Backspace") return act(page.back);
    if (e.altKey && key === "Enter") return act(page.properties);
    if (key === "Enter") return act(() => page.openItems(page.selectedItems()));
    if (key === "Delete") return act(page.confirmDelete);
    if (key === "F2") return act(page.rename);
    if (ctrl && e.shiftKey && lower === "n") return act(page.newFolder);
    if (ctrl && e.shiftKey && lower === "c") return act(page.copyPath);
    if (ctrl && lower === "a") return act(page.selectAll);
    if (ctrl && lower === "c") return act(() => page.toClipboard("copy"));
    if (ctrl && lower === "x") return act(() => page.toClipboard("cut"));
    if (ctrl && lower === "v") return act(() => page.paste(st.path));
    if (["ArrowDown", "ArrowUp", "Home", "End"].includes(key) && st.shown.length) {
      return act(() => {
        const index = moveTarget(st.lead, key, st.shown.length);
        page.clickRow(index, { shift: e.shiftKey, ctrl: false });
        page.scrollRowIntoView(index);
      });
    }
    if ([...key].length === 1 && !ctrl && !e.altKey) {
      const index = typeAheadIndex(st.shown, key);
      if (index >= 0) {
        page.clickRow(index, {});
        page.scrollRowIntoView(index);
      }
    }
    return undefined;
  }

  return { onKeyDown };
}

module.exports = { keyboard };
