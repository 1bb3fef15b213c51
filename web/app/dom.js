// Facts about elements and events that several parts of the page ask.
"use strict";

const isTextField = (el) => !!el && /^(INPUT|SELECT|TEXTAREA)$/.test(el.tagName);

// Ctrl, or the Meta key where Ctrl is not the command key.
const ctrlOf = (e) => e.ctrlKey || e.metaKey;

module.exports = { isTextField, ctrlOf };
