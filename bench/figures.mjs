// Every file-command figure through the real page, beside the system tool
// that does the same work, in one run: each pair takes turns, best of five;
// and the program's start-up beside a bare WebKitGTK window (PEER, see
// bench/startup). Run through scripts/bench.sh, which builds what it needs.
//
//   node bench/figures.mjs PROGRAM PEER [--quick]
//
// The trees are made once under KELMO_BENCH_DIR (default: the system
// temporary folder) and kept; --quick makes small ones, to prove the
// figures can be taken (CI), not to judge them.
import { spawnSync, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch } from "../tests/e2e/harness.mjs";
import { startupFigure } from "./startup/startup.mjs";
import { prepared, tree as benchTree } from "./trees.mjs";

const quick = process.argv.includes("--quick");
const [programArg, peerArg] = process.argv.slice(2).filter((arg) => !arg.startsWith("--"));
const program = path.resolve(programArg || "build/kelmo-file-manager");
const peerProgram = path.resolve(peerArg || "build/bench/startup/kelmo-startup-peer");
const rounds = quick ? 2 : 5;
const size = quick
  ? { flat: 2000, tree: 3000, big: 6000, files: 400, bytes: 8 << 20 }
  : { flat: 100000, tree: 93000, big: 400000, files: 20000, bytes: 1 << 30 };
const base = path.join(
  process.env.KELMO_BENCH_DIR || os.tmpdir(),
  quick ? "kelmo-figures-quick" : "kelmo-figures",
);

// Files of 64 bytes, a third of them PDFs.
function tree(root, entries) {
  benchTree(root, entries, (made, i) => ({
    ending: i % 3 ? ".txt" : ".pdf",
    content: "x".repeat(64),
  }));
}

function trees() {
  const home = path.join(base, "home");
  fs.mkdirSync(home, { recursive: true });
  return {
    home,
    flat: prepared(path.join(home, `flat-${size.flat}`), (root) => {
      for (let i = 1; i < size.flat; i++)
        fs.writeFileSync(path.join(root, `File ${i}.txt`), "k".repeat(i % 97));
    }),
    tree: prepared(path.join(base, `tree-${size.tree}`), (root) => tree(root, size.tree)),
    big: prepared(path.join(base, `tree-${size.big}`), (root) => tree(root, size.big)),
    files: prepared(path.join(base, `small-${size.files}`), (root) => {
      const parts = 20;
      for (let d = 0; d < parts; d++) {
        fs.mkdirSync(path.join(root, `part ${d}`));
        for (let i = 0; i < size.files / parts - (d === 0); i++)
          fs.writeFileSync(
            path.join(root, `part ${d}`, `f${i}`),
            "s".repeat(1024 + ((i * 977) % 7168)),
          );
      }
    }),
    file: prepared(path.join(base, "one-file"), (root) => {
      const block = Buffer.alloc(1 << 20, 7);
      const fd = fs.openSync(path.join(root, "file.bin"), "w");
      for (let written = 0; written < size.bytes; written += block.length) fs.writeSync(fd, block);
      fs.closeSync(fd);
    }),
  };
}

// Wall time of a system tool, its output thrown away.
function peer(command, args) {
  const start = process.hrtime.bigint();
  const run = spawnSync(command, args, { stdio: ["ignore", "ignore", "inherit"] });
  if (run.status !== 0 && command !== "find") throw new Error(`${command} failed`);
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// One command from the page: from the call to the answer as a value there.
const PAGE_CALL = `
const [cmd, args, done] = arguments;
const start = performance.now();
window.__SHELL__.core.invoke(cmd, args).then(
  () => done(performance.now() - start), (err) => done("error: " + err));`;

// A double-click on a folder's row, to the first painted frame with its rows.
const DOUBLE_CLICK = `
const [parent, folder, done] = arguments;
const rowOf = () => [...document.querySelectorAll('#list .row')].find((row) => row.title === folder);
const shown = () => { const row = document.querySelector('#list .row'); return row && row.title.startsWith(folder + '/'); };
const waitFor = (test, then) => (test() ? then() : setTimeout(() => waitFor(test, then), 2));
window.__SHELL__.core.invoke('fm_list', { path: parent }).then(() => {
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'l', ctrlKey: true, bubbles: true, cancelable: true }));
  const input = document.querySelector('#crumbs input.addr');
  input.value = parent;
  input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
  waitFor(rowOf, () => requestAnimationFrame(() => setTimeout(() => {
    const start = performance.now();
    rowOf().dispatchEvent(new MouseEvent('dblclick', { bubbles: true, cancelable: true }));
    const painted = () => requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
    waitFor(shown, painted);
  }, 50)));
});`;

function fresh(folder) {
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  execFileSync("sync");
}

async function main() {
  const t = trees();
  // Before the session below, so that nothing else of the program runs.
  const [startup, bareStartup] = await startupFigure({ program, peer: peerProgram, rounds });
  const { driver, close } = await launch({
    binary: program,
    env: { HOME: t.home, KELMO_SHARED_SIGNIN: "0", USERPROFILE: null },
  });
  const rows = [];
  try {
    await driver.manage().setTimeouts({ script: 600000 });
    await driver.wait(
      async () => driver.executeScript("return !!document.querySelector('#list .row')"),
      30000,
    );
    await driver.executeScript("localStorage.setItem('kl.fm.lang', '\"en\"')");
    const page = async (cmd, args) => {
      const ms = await driver.executeAsyncScript(PAGE_CALL, cmd, args);
      if (typeof ms !== "number") throw new Error(`${cmd}: ${ms}`);
      return ms;
    };
    const dest = path.join(base, "copy-dest");
    const figures = [
      [
        `fm_list ${size.flat}`,
        () => page("fm_list", { path: t.flat }),
        `find -maxdepth 1 -printf`,
        () => peer("find", [t.flat, "-maxdepth", "1", "-printf", "%y %s %T@ %p\n"]),
        0.5,
      ],
      [
        `fm_props ${size.tree}`,
        () => page("fm_props", { path: t.tree }),
        "du -s --apparent-size",
        () => peer("du", ["-s", "--apparent-size", t.tree]),
        0.4,
      ],
      [
        `fm_props ${size.big}`,
        () => page("fm_props", { path: t.big }),
        "du -s --apparent-size",
        () => peer("du", ["-s", "--apparent-size", t.big]),
        0.4,
      ],
      [
        `fm_search ${size.tree} "item-5"`,
        () => page("fm_search", { root: t.tree, query: "item-5", limit: 1000 }),
        "find -iname '*item-5*'",
        () => peer("find", [t.tree, "-iname", "*item-5*"]),
        0.3,
      ],
      [
        `fm_search ${size.tree} "item-5"`,
        () => page("fm_search", { root: t.tree, query: "item-5", limit: 1000 }),
        "fdfind -u -i -F item-5",
        () => peer("fdfind", ["-u", "-i", "-F", "item-5", t.tree]),
        0.3,
      ],
      [
        `fm_search ${size.tree} "" (all)`,
        () => page("fm_search", { root: t.tree, query: "", limit: 1000000 }),
        "find",
        () => peer("find", [t.tree]),
        0.6,
      ],
      [
        `fm_copy ${size.files} files`,
        async () => {
          fresh(dest);
          return page("fm_copy", { sources: [t.files], dest });
        },
        "cp -r",
        () => {
          fresh(dest);
          return peer("cp", ["-r", t.files, dest]);
        },
        0.6,
      ],
      [
        `fm_copy ${size.bytes >> 20} MiB file`,
        async () => {
          fresh(dest);
          return page("fm_copy", { sources: [path.join(t.file, "file.bin")], dest });
        },
        "cp",
        () => {
          fresh(dest);
          return peer("cp", [path.join(t.file, "file.bin"), dest]);
        },
        1.0,
      ],
    ];
    for (const [ours, oursRun, theirs, theirsRun, goal] of figures) {
      let best = [Infinity, Infinity];
      for (let round = 0; round < rounds; round++) {
        best = [Math.min(best[0], await oursRun()), Math.min(best[1], await theirsRun())];
      }
      rows.push([ours, best[0], theirs, best[1], `${(best[0] / best[1]).toFixed(2)}`, `≤ ${goal}`]);
    }
    fs.rmSync(dest, { recursive: true, force: true });
    let click = Infinity;
    for (let round = 0; round < rounds; round++)
      click = Math.min(click, await driver.executeAsyncScript(DOUBLE_CLICK, t.home, t.flat));
    rows.push([`double-click → rows painted (${size.flat})`, click, "", NaN, "", "≤ 350 ms"]);
    rows.push([
      "exec → page ready",
      startup,
      "bare WebKitGTK window, exec → painted",
      bareStartup,
      `${(startup / bareStartup).toFixed(2)}`,
      "≤ 1.1",
    ]);
  } finally {
    await close();
  }
  // The machine may be shared: its load (1, 5, 15 minutes) at the end of the run.
  console.log(
    `load average: ${os
      .loadavg()
      .map((load) => load.toFixed(1))
      .join(", ")}`,
  );
  console.log(`| figure | page ms | peer | peer ms | ratio | goal |`);
  console.log(`|---|---|---|---|---|---|`);
  for (const [ours, ms, theirs, peerMs, ratio, goal] of rows)
    console.log(
      `| ${ours} | ${ms.toFixed(0)} | ${theirs} | ${Number.isNaN(peerMs) ? "" : peerMs.toFixed(0)} | ${ratio} | ${goal} |`,
    );
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
