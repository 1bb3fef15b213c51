// The search box: the quick filter at once, the name search below the
// folder once typing stops.
"use strict";

const { escapeHtml } = require("./markup.js");

const SEARCH_DELAY_MS = 450;
const SEARCH_LIMIT = 1000;

function search(page) {
  const { els, st, clock, t, tm, num, call } = page;
  let searchTimer = null;

  function cancelSearch() {
    clock.clearTimeout(searchTimer);
    searchTimer = null;
  }

  function onSearchInput() {
    st.searchQ = els.q.value.trim();
    cancelSearch();
    if (!st.searchQ) {
      page.refresh();
      return;
    }
    page.drawList();
    const text = st.searchQ;
    searchTimer = clock.setTimeout(() => runSearch(text), SEARCH_DELAY_MS);
  }

  // Answers can come back in any order; only the one for the text still
  // in the box, asked in the folder still shown, is drawn.
  async function runSearch(text) {
    searchTimer = null;
    const root = st.path;
    st.searching = true;
    page.setStatus([escapeHtml(t("searching"))]);
    let answer;
    try {
      answer = await call("fm_search", { root, query: text, limit: SEARCH_LIMIT });
    } catch {
      if (st.searchQ === text) st.searching = false;
      return;
    }
    if (st.searchQ !== text || st.path !== root) return;
    st.entries = Array.isArray(answer && answer.entries) ? answer.entries : [];
    st.sel = new Set();
    st.anchor = null;
    st.lead = null;
    st.searching = false;
    page.drawList();
    page.renderPreview();
    page.setStatus([
      `${tm("results", { q: text })} — ${tm("items", { n: num(st.entries.length) })}`,
    ]);
  }

  return { cancelSearch, onSearchInput };
}

module.exports = { search };
