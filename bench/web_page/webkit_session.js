// Shared parts of the page benchmarks: a WebKitWebDriver session on a
// WebKitGTK program (through the end-to-end harness), and the in-page
// measurements of scrolling and keys.
"use strict";

const path = require("node:path");
const { pathToFileURL } = require("node:url");

// The end-to-end harness is an ES module; a CommonJS script loads it with import().
const HARNESS = pathToFileURL(path.join(__dirname, "../../tests/e2e/harness.mjs")).href;

// Starts a display, WebKitWebDriver and a session on `binary` (started with
// the automation switch, then `args`); `env` adds to the program's environment.
async function startSession({ browserName, binary, args = [], env = {} }) {
  const { launch } = await import(HARNESS);
  const { driver, close } = await launch({ browserName, binary, args, env });
  await driver.manage().setTimeouts({ script: 60000 });
  return { driver, stop: close };
}

// Scrolls the list for two seconds by `step` pixels a frame (0: by a
// screenful, as when the scroll bar is dragged fast) and answers the frame
// intervals.
const SCROLL_SCRIPT = `
const done = arguments[arguments.length - 1];
const main = document.getElementById('main');
const step = arguments[0] || main.clientHeight * 0.9;
const gaps = [];
let last = performance.now();
const until = last + 2000;
function frame(now) {
  gaps.push(now - last);
  last = now;
  main.scrollTop += step;
  if (main.scrollTop + main.clientHeight >= main.scrollHeight - 2) main.scrollTop = 0;
  if (now < until) requestAnimationFrame(frame);
  else done(gaps.slice(1));
}
requestAnimationFrame(frame);`;

// Time of one key press until the next frame has been painted.
const KEY_SCRIPT = `
const done = arguments[arguments.length - 1];
const [key, ctrl] = [arguments[0], arguments[1]];
const t0 = performance.now();
document.getElementById('main').focus();
document.dispatchEvent(new KeyboardEvent('keydown', { key, ctrlKey: ctrl, bubbles: true, cancelable: true }));
requestAnimationFrame(() => setTimeout(() => done(performance.now() - t0), 0));`;

const percentile = (list, p) =>
  list.slice().sort((a, b) => a - b)[Math.min(list.length - 1, Math.floor(list.length * p))];

function frameStats(gaps) {
  const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
  return `${mean.toFixed(1)} / ${percentile(gaps, 0.95).toFixed(1)} / ${Math.max(...gaps).toFixed(1)} ms`;
}

// Scrolling and key figures of the list shown, as one line of text.
async function listFigures(driver) {
  const drawn = await driver.executeScript("return document.querySelectorAll('#list .row').length");
  const wheel = frameStats(await driver.executeAsyncScript(SCROLL_SCRIPT, 96));
  const drag = frameStats(await driver.executeAsyncScript(SCROLL_SCRIPT, 0));
  const selectAll = await driver.executeAsyncScript(KEY_SCRIPT, "a", true);
  const end = await driver.executeAsyncScript(KEY_SCRIPT, "End", false);
  return (
    `${String(drawn).padStart(16)}   ${wheel.padStart(42)}   ${drag.padStart(28)}   ` +
    `${selectAll.toFixed(0).padStart(4)} ms   ${end.toFixed(0)} ms`
  );
}

const FIGURES_HEADER =
  "rows in document   frame mean / p95 / max: wheel (96 px a frame)   " +
  "fast drag (a screen a frame)   Ctrl+A   End";

module.exports = { startSession, listFigures, FIGURES_HEADER };
