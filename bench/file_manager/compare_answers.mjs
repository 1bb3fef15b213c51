// Proves that two builds of the program answer the file commands alike: the
// same calls, made through each program's real page, on the same trees, and
// the resolved answers (the values the page holds) compared by hash, every
// one of them. The trees: a folder of 100,000 files, system folders with
// links, trees past both walk caps, folders and files that cannot be read,
// and names that need escaping or repair. Copies are compared by the trees
// they leave.
//
//   node bench/file_manager/compare_answers.mjs OLD_PROGRAM NEW_PROGRAM
//   node bench/file_manager/compare_answers.mjs PROGRAM      (prints the hashes)
//
// KELMO_BENCH_DIR holds the trees (default: the system temporary folder);
// they are kept for later runs. As root, the programs run without the
// capabilities that read past permissions, so that unreadable stays so.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch } from "../../tests/e2e/harness.mjs";
import { prepared, tree as benchTree } from "../trees.mjs";

const base = path.join(process.env.KELMO_BENCH_DIR || os.tmpdir(), "kelmo-compare");

// Files of 0 to 49 bytes, a third of them with an upper-case ending.
function tree(root, entries) {
  benchTree(root, entries, (made, i) => ({
    ending: i % 3 ? ".txt" : ".PDF",
    content: "x".repeat(made % 50),
  }));
}

// Names that need JSON escaping, repair of bad UTF-8, full lower-casing.
const ODD_NAMES = [
  'quote"d',
  "back\\slash",
  "tab\there",
  "line\nfeed",
  "bell\u0007",
  "del\u007f",
  "Émile.TXT",
  "ΟΔΟΣ.md",
  "پرونده‌ها.txt",
  "emoji 😀.png",
  "  two  spaces  ",
  ".hidden",
  "UPPER.JPG",
  "archive.tar.gz",
  "dot.",
  "İstanbul",
  "ß-straße",
  "\u2028sep\u2029",
  "<tag>&amp;",
];

function oddTree(root) {
  for (const name of ODD_NAMES) {
    fs.writeFileSync(path.join(root, name), name);
    fs.mkdirSync(path.join(root, "dir " + name));
    fs.writeFileSync(path.join(root, "dir " + name, "inner " + name), "i");
  }
  // Bytes that are no UTF-8 at all.
  const bad = Buffer.concat([
    Buffer.from(root + "/bad-"),
    Buffer.from([0xff, 0xfe, 0xc3]),
    Buffer.from(".bin"),
  ]);
  fs.writeFileSync(bad, "bad");
  fs.symlinkSync("ΟΔΟΣ.md", path.join(root, "link to file"));
  fs.symlinkSync("dir ΟΔΟΣ.md", path.join(root, "link to folder"));
  fs.symlinkSync("nowhere", path.join(root, "dangling"));
}

function unreadableTree(root) {
  tree(root, 400);
  fs.mkdirSync(path.join(root, "closed"));
  fs.writeFileSync(path.join(root, "closed", "secret"), "s");
  fs.chmodSync(path.join(root, "closed"), 0);
  fs.mkdirSync(path.join(root, "Folder 37", "also closed"));
  fs.chmodSync(path.join(root, "Folder 37", "also closed"), 0);
  fs.writeFileSync(path.join(root, "Folder 38", "unreadable.txt"), "u");
  fs.chmodSync(path.join(root, "Folder 38", "unreadable.txt"), 0);
}

function trees() {
  fs.mkdirSync(base, { recursive: true });
  const flat = prepared(path.join(base, "flat-100000"), (root) => {
    for (let i = 0; i < 100000; i++)
      fs.writeFileSync(path.join(root, `File ${i}.txt`), "k".repeat(i % 97));
  });
  return {
    flat,
    big: prepared(path.join(base, "tree-450000"), (root) => tree(root, 450000)),
    mid: prepared(path.join(base, "tree-93000"), (root) => tree(root, 93000)),
    odd: prepared(path.join(base, "odd"), oddTree),
    closed: prepared(path.join(base, "closed"), unreadableTree),
  };
}

function calls(t) {
  const list = [
    t.flat,
    t.odd,
    t.closed,
    path.join(t.closed, "closed"),
    "/usr/lib/x86_64-linux-gnu",
    "/usr/bin",
    "/usr/sbin",
    "/usr/share/zoneinfo",
    path.join(t.odd, "ΟΔΟΣ.md"),
    path.join(base, "missing"),
    "",
    "relative",
    t.odd + "/",
  ];
  const out = [["fm_roots", {}]];
  for (const p of list) out.push(["fm_list", { path: p }]);
  const searches = [
    [t.big, "", 1000000],
    [t.big, "", 1000],
    [t.big, "item-5", 1000],
    [t.big, "pdf", 1000000],
    [t.big, "FOLDER 4", 1000000],
    [t.mid, "item-5", 1000000],
    [t.mid, "", 1000000],
    [t.big, "none-such", 10],
    [t.odd, "", 1000],
    [t.odd, "ς", 1000],
    [t.odd, "Σ", 1000],
    [t.closed, "", 1000],
    [t.closed, "secret", 1000],
    ["/usr/share", "lib", 1000000],
    ["/usr", "x", 2],
    [t.mid, "", 0],
    [path.join(base, "missing"), "", 5],
  ];
  for (const [root, query, limit] of searches) out.push(["fm_search", { root, query, limit }]);
  out.push(["fm_search", { root: t.odd, query: "" }]);
  for (const p of [
    t.big,
    t.mid,
    t.odd,
    t.closed,
    path.join(t.closed, "closed"),
    "/usr/share",
    "/usr/lib",
    path.join(t.odd, "link to folder"),
    path.join(t.odd, "dangling"),
    path.join(t.odd, "ΟΔΟΣ.md"),
    path.join(base, "missing"),
  ])
    out.push(["fm_props", { path: p }]);
  return out;
}

// A copy's result, by what it leaves: every name, kind, mode, time and content.
function treeDigest(root) {
  const hash = createHash("sha256");
  const visit = (dir) => {
    for (const name of fs.readdirSync(dir, { encoding: "buffer" }).sort(Buffer.compare)) {
      const full = Buffer.concat([dir, Buffer.from("/"), name]);
      const st = fs.lstatSync(full);
      hash.update(name).update(`\0${st.mode} ${st.size} ${st.isDirectory() ? "" : st.mtimeMs}\0`);
      if (st.isDirectory()) visit(full);
      else if (st.isFile()) hash.update(fs.readFileSync(full));
      else if (st.isSymbolicLink()) hash.update(fs.readlinkSync(full));
    }
  };
  visit(Buffer.from(root));
  return hash.digest("hex").slice(0, 16);
}

// In the page: the answer of one call, hashed where it arrives.
const CALL_AND_HASH = `
const [cmd, args, done] = arguments;
const fnv = (text, seed) => {
  let h = seed;
  for (let i = 0; i < text.length; i++) { h ^= text.charCodeAt(i); h = Math.imul(h, 16777619) >>> 0; }
  return h.toString(16).padStart(8, "0");
};
const seal = (kind, value) => {
  const text = kind + JSON.stringify(value);
  done(fnv(text, 2166136261) + fnv(text, 3735928559) + " " + text.length + " " + text.slice(0, 60));
};
window.__SHELL__.core.invoke(cmd, args).then((ok) => seal("ok:", ok), (err) => seal("err:", err));`;

function capsWrapper(program) {
  if (process.getuid() !== 0) return program;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kelmo-compare-bin-"));
  const wrapper = path.join(dir, "program");
  fs.writeFileSync(
    wrapper,
    `#!/bin/sh\nexec setpriv --bounding-set -dac_override,-dac_read_search -- '${program}' "$@"\n`,
  );
  fs.chmodSync(wrapper, 0o755);
  return wrapper;
}

async function answersOf(program, t) {
  // The same home for every program: fm_roots answers it.
  const home = path.join(base, "home");
  fs.mkdirSync(path.join(home, "Documents"), { recursive: true });
  const { driver, close } = await launch({
    binary: capsWrapper(path.resolve(program)),
    env: { HOME: home, KELMO_SHARED_SIGNIN: "0", USERPROFILE: null },
  });
  const results = [];
  try {
    await driver.manage().setTimeouts({ script: 600000 });
    await driver.wait(
      async () => driver.executeScript("return !!document.querySelector('#status span')"),
      30000,
    );
    for (const [cmd, args] of calls(t)) {
      results.push([
        `${cmd} ${JSON.stringify(args)}`,
        await driver.executeAsyncScript(CALL_AND_HASH, cmd, args),
      ]);
    }
    const copies = [
      ["odd", [t.odd]],
      ["mid", [t.mid]],
      ["closed", [t.closed]],
      [
        "files",
        [
          path.join(t.odd, "ΟΔΟΣ.md"),
          path.join(t.odd, "link to file"),
          path.join(t.odd, "dangling"),
        ],
      ],
    ];
    for (const [label, sources] of copies) {
      const dest = fs.mkdtempSync(path.join(os.tmpdir(), "kelmo-compare-copy-"));
      const answer = await driver.executeAsyncScript(CALL_AND_HASH, "fm_copy", { sources, dest });
      execFileSync("chmod", ["-R", "u+rwX", dest]);
      results.push([`fm_copy ${label}`, `${answer} tree ${treeDigest(dest)}`]);
      fs.rmSync(dest, { recursive: true, force: true });
    }
  } finally {
    await close();
  }
  return results;
}

async function main() {
  const programs = process.argv.slice(2);
  if (!programs.length) {
    console.error("usage: compare_answers.mjs OLD_PROGRAM [NEW_PROGRAM]");
    process.exit(2);
  }
  const t = trees();
  const runs = [];
  for (const program of programs) runs.push(await answersOf(program, t));
  let differ = 0;
  for (let i = 0; i < runs[0].length; i++) {
    const [label, first] = runs[0][i];
    const same = runs.every((run) => run[i][1] === first);
    if (!same) differ++;
    console.log(`${same ? "same  " : "DIFFER"} ${label.slice(0, 110)}`);
    for (const run of runs) if (!same || runs.length === 1) console.log(`         ${run[i][1]}`);
  }
  console.log(`${runs[0].length - differ} identical, ${differ} different`);
  process.exit(differ ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
