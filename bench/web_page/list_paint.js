// Big folders in WebKitGTK: the time from the fm_list answer to the first
// painted rows, and scrolling, for folders of 1,000, 20,000 and 100,000
// entries. The page (index.html and style.css of web/assets, the script
// joined from web/app) runs in WebKitGTK's MiniBrowser driven by
// WebKitWebDriver, with a stand-in shell whose invoke answers from memory,
// so the figures are the page's own work (no IPC, no JSON parsing of the
// answer).
//
//   node bench/web_page/list_paint.js [--shots DIR]
//
// BENCH_SIZES (for instance 1000,20000) chooses the folder sizes.
//
// With --shots it also saves screenshots of a small folder in the light and
// dark palettes and in the right-to-left layout.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { startSession, listFigures, FIGURES_HEADER } = require("./webkit_session.js");
const { documentHtml } = require("../../tests/web_page/page_fixture.js");
const { joinPageScript } = require("../../tools/page_script/join.js");

const ASSETS = path.join(__dirname, "../../web/assets");
const FONT = path.join(
  __dirname,
  "../../node_modules/vazirmatn/fonts/webfonts/Vazirmatn[wght].woff2",
);
const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// Installed before any page script: the shell's page API over a folder of
// N generated entries (N from the address's #fragment).
const FAKE_SHELL = `
(() => {
  const n = Number(location.hash.slice(1)) || 1000;
  const kinds = ['txt', 'png', 'mp3', 'zip', 'js', 'pdf', 'exe', 'dat'];
  const entries = [];
  for (let i = 0; i < n; i++) {
    const dir = i % 20 === 0;
    const ext = dir ? '' : kinds[i % kinds.length];
    const name = (dir ? 'Folder ' : 'file ') + i + (ext ? '.' + ext : '');
    entries.push({ created: 1600000000, dir, ext, hidden: i % 50 === 7, link: false,
      modified: 1700000000 - i * 37, name, path: '/big/' + name, readonly: false, size: dir ? 0 : (i * 7919) % 5000000 });
  }
  // In the order fm_list answers: folders first, then lower-cased names.
  const lower = (e) => e.name.toLowerCase();
  entries.sort((a, b) => (a.dir !== b.dir ? (a.dir ? -1 : 1) : lower(a) < lower(b) ? -1 : lower(a) > lower(b) ? 1 : 0));
  const bench = window.__bench = { answeredAt: 0, paintedAt: 0 };
  const answers = {
    fm_roots: () => ({ places: [{ id: 'home', path: '/big' }, { id: 'documents', path: '/big/Documents' }], drives: [{ name: '/', path: '/' }], sep: '/' }),
    fm_list: ({ path }) => ({ path, parent: '/', entries }),
    fm_preview: () => ({ kind: 'text', text: 'hello', truncated: false }),
    kelmo_app_ready: () => null,
  };
  const invoke = (command, args) => {
    const answer = answers[command] ? answers[command](args) : undefined;
    if (command !== 'fm_list') return Promise.resolve(answer);
    return new Promise((resolve) => setTimeout(() => {
      bench.answeredAt = performance.now();
      resolve(answer);
      requestAnimationFrame(() => setTimeout(() => { bench.paintedAt = performance.now(); }, 0));
    }, 50));
  };
  window.__SHELL__ = { core: { invoke } };
  window.__SHELL_IPC__ = { invoke };
})();`;

function preparePage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kelmo-page-bench-"));
  const html = documentHtml().replace(/<head>/i, '<head><script src="fake-shell.js"></script>');
  fs.writeFileSync(path.join(dir, "index.html"), html);
  fs.writeFileSync(path.join(dir, "fake-shell.js"), FAKE_SHELL);
  fs.writeFileSync(
    path.join(dir, "app.js"),
    joinPageScript(path.join(ASSETS, "../app"), "main.js"),
  );
  for (const file of ["style.css", "capacitor-bridge.js", "icon.svg"]) {
    const from = path.join(ASSETS, file);
    fs.writeFileSync(path.join(dir, file), fs.existsSync(from) ? fs.readFileSync(from) : "");
  }
  if (fs.existsSync(FONT)) fs.copyFileSync(FONT, path.join(dir, "vazirmatn-var.woff2"));
  return dir;
}

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function main() {
  const shotsAt = process.argv.indexOf("--shots");
  const shots = shotsAt > 0 ? process.argv[shotsAt + 1] : null;
  const dir = preparePage();
  const { driver, stop } = await startSession({ browserName: "MiniBrowser", binary: MINIBROWSER });
  try {
    await driver.manage().window().setRect({ width: 1280, height: 800 });
    const url = `file://${dir}/index.html`;
    console.log(`entries   answer->painted   ${FIGURES_HEADER}`);
    for (const n of (process.env.BENCH_SIZES || "1000,20000,100000")
      .split(",")
      .filter(Boolean)
      .map(Number)) {
      await driver.get(`${url}#0`);
      await driver.executeScript("localStorage.clear()");
      await driver.get("about:blank");
      await driver.get(`${url}#${n}`);
      await driver.wait(
        async () => driver.executeScript("return window.__bench && window.__bench.paintedAt > 0"),
        30000,
      );
      const bench = await driver.executeScript("return window.__bench");
      console.log(
        `${String(n).padStart(7)}   ${(bench.paintedAt - bench.answeredAt).toFixed(0).padStart(10)} ms   ` +
          `${await listFigures(driver)}`,
      );
    }
    if (shots) {
      fs.mkdirSync(shots, { recursive: true });
      const looks = [
        ["light", "en", "light", "details", 1280],
        ["dark", "en", "dark", "details", 1280],
        ["rtl", "fa", "light", "details", 1280],
        ["icons", "de", "light", "icons", 1280],
        ["narrow", "en", "dark", "details", 800],
      ];
      for (const [name, lang, theme, view, width] of looks) {
        await driver.manage().window().setRect({ width, height: 800 });
        await driver.get(`${url}#0`);
        await driver.executeScript(
          `localStorage.clear(); localStorage.setItem('kl.fm.lang', '"${lang}"');` +
            `localStorage.setItem('kl.fm.view', '"${view}"');`,
        );
        await driver.get("about:blank");
        await driver.get(`${url}#60`);
        await driver.wait(
          async () => driver.executeScript("return window.__bench && window.__bench.paintedAt > 0"),
          10000,
        );
        await driver.executeScript(
          `document.documentElement.dataset.theme = '${theme}';` +
            "document.querySelectorAll('#list .row')[3].click();",
        );
        await wait(300);
        fs.writeFileSync(
          path.join(shots, `page-${name}.png`),
          await driver.takeScreenshot(),
          "base64",
        );
      }
      console.log(`screenshots in ${shots}`);
    }
  } finally {
    await stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
