// Big folders in the real program: folders of 1,000, 20,000 and 100,000
// real files in a temporary home, opened through the page's address input.
// For each: the round trip of one fm_list call made from the page (the
// command and the IPC), the time from pressing Enter to the first painted
// rows, and the page's own share of it: from the moment the answer reaches
// the page (before it is parsed) to the painted rows; then scrolling and keys.
//
//   node bench/web_page/program_paint.js build/kelmo-file-manager
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { startSession, listFigures, FIGURES_HEADER } = require("./webkit_session.js");

const SIZES = (process.env.BENCH_SIZES || "1000,20000,100000")
  .split(",")
  .filter(Boolean)
  .map(Number);
const KINDS = ["txt", "png", "mp3", "zip", "js", "pdf", "exe", "dat"];

function makeHome() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "kelmo-page-program-bench-"));
  for (const n of SIZES) {
    const dir = path.join(home, `big${n}`);
    fs.mkdirSync(dir);
    for (let i = 0; i < n; i++) {
      if (i % 20 === 0) fs.mkdirSync(path.join(dir, `Folder ${i}`));
      else fs.writeFileSync(path.join(dir, `file ${i}.${KINDS[i % KINDS.length]}`), "");
    }
  }
  return home;
}

// One fm_list from the page, answer parsed, in milliseconds.
const ROUND_TRIP = `
const done = arguments[arguments.length - 1];
const t0 = performance.now();
window.__SHELL__.core.invoke('fm_list', { path: arguments[0] }).then(
  (answer) => done([performance.now() - t0, answer.entries.length]), (err) => done([-1, String(err)]));`;

// Goes to a folder through the address input and waits for its rows.
const OPEN_FOLDER = `
const done = arguments[arguments.length - 1];
const [folder, count] = [arguments[0], arguments[1]];
document.dispatchEvent(new KeyboardEvent('keydown', { key: 'l', ctrlKey: true, bubbles: true, cancelable: true }));
const input = document.querySelector('#crumbs input.addr');
input.value = folder;
let answered = 0;
const onReply = (e) => { if (typeof e.detail === 'string' && e.detail.length > 1000) answered = performance.now(); };
window.addEventListener('__shell:reply', onReply, true);
const t0 = performance.now();
input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
const expected = new Intl.NumberFormat('en-GB').format(count) + ' items';
const check = () => {
  if (document.querySelector('#list .row') && document.getElementById('status').textContent.startsWith(expected)) {
    requestAnimationFrame(() => setTimeout(() => {
      const now = performance.now();
      window.removeEventListener('__shell:reply', onReply, true);
      done([now - t0, now - answered]);
    }, 0));
  } else {
    setTimeout(check, 1);
  }
};
check();`;

async function main() {
  const program = path.resolve(process.argv[2] || "build/kelmo-file-manager");
  const home = makeHome();
  // A null value takes the variable out of the program's environment.
  const env = { HOME: home, XDG_RUNTIME_DIR: home, KELMO_SHARED_SIGNIN: "0", USERPROFILE: null };
  const { driver, stop } = await startSession({
    browserName: "Kelmo-file-manager",
    binary: program,
    env,
  });
  try {
    await driver.wait(
      async () => driver.executeScript("return !!document.querySelector('#status span')"),
      30000,
    );
    await driver.executeScript(
      "localStorage.clear(); localStorage.setItem('kl.fm.lang', '\"en\"')",
    );
    await driver.navigate().refresh();
    await driver.wait(
      async () =>
        driver.executeScript(
          "return document.visibilityState === 'visible' && innerWidth > 0 && !!document.querySelector('#list .row')",
        ),
      30000,
    );
    console.log(
      `entries   fm_list round trip   Enter->painted   answer->painted   ${FIGURES_HEADER}`,
    );
    for (const n of SIZES) {
      const folder = path.join(home, `big${n}`);
      const [trip, listed] = await driver.executeAsyncScript(ROUND_TRIP, folder);
      if (listed !== n) throw new Error(`fm_list answered ${listed} for ${n}`);
      const [total, share] = await driver.executeAsyncScript(OPEN_FOLDER, folder, n);
      console.log(
        `${String(n).padStart(7)}   ${trip.toFixed(0).padStart(15)} ms   ${total.toFixed(0).padStart(11)} ms   ` +
          `${share.toFixed(0).padStart(9)} ms   ${await listFigures(driver)}`,
      );
    }
  } finally {
    await stop();
    fs.rmSync(home, { recursive: true, force: true });
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
