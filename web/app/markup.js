// Texts as markup for the page: escaping, and the isolation of inserted
// values for the bidirectional algorithm.
"use strict";

const errorText = (err) =>
  err instanceof Error || (err && typeof err === "object" && typeof err.message === "string")
    ? err.message
    : String(err);

const escapeHtml = (text) =>
  String(text).replace(
    /[&<>"']/g,
    (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c],
  );

const isolate = (value) => `<bdi>${escapeHtml(value)}</bdi>`;

module.exports = { errorText, escapeHtml, isolate };
