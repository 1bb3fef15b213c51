// The page state `st` and the page's local storage: six "kl.fm." keys
// holding JSON, read once at start.
"use strict";

const { validSort, DEFAULT_SORT } = require("./sort.js");

const STORAGE_PREFIX = "kl.fm.";

function storageOf(win) {
  try {
    return win.localStorage || null;
  } catch {
    return null;
  }
}

function readStored(storage, name, fallback) {
  try {
    const raw = storage.getItem(STORAGE_PREFIX + name);
    return raw === null ? fallback : JSON.parse(raw);
  } catch {
    return fallback;
  }
}

function writeStored(storage, name, value) {
  try {
    storage.setItem(STORAGE_PREFIX + name, JSON.stringify(value));
  } catch {
    // A full or refused storage only loses the remembered choice.
  }
}

// The state at start, with the stored choices where they are valid.
function createState(stored) {
  const storedView = stored("view", "details");
  const storedHidden = stored("hidden", false);
  const storedPreview = stored("preview", true);
  return {
    path: "",
    parent: null,
    sep: "/",
    entries: [],
    shown: [],
    sel: new Set(),
    anchor: null,
    lead: null,
    hist: [],
    fwd: [],
    clip: null,
    view: storedView === "icons" ? "icons" : "details",
    sort: validSort(stored("sort", DEFAULT_SORT)),
    showHidden: typeof storedHidden === "boolean" ? storedHidden : false,
    showPreview: typeof storedPreview === "boolean" ? storedPreview : true,
    places: [],
    drives: [],
    searchQ: "",
    searching: false,
  };
}

module.exports = { storageOf, readStored, writeStored, createState };
