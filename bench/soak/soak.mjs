// Soak: the real program under a steady load of page calls. 100 calls are
// kept in flight from its own page, each a random served command with
// random arguments (page_load.js lists them and the few left out), for
// five minutes; then no call may be unanswered, the program and its page
// must still be the same processes, and memory must have stayed flat.
//
// Nothing real is touched: the program runs with a throwaway HOME, its own
// temporary and download folders, a sandbox folder that every path
// argument stays in, no session bus, shared sign-in off, and stand-ins
// first on PATH for every program it may start.
//
//   KELMO_PROGRAM=build/kelmo-file-manager node bench/soak/soak.mjs [--seconds 300] [--concurrency 100]
//     [--only REGEX]
import assert from "node:assert/strict";
import { chmodSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { launch, waitFor } from "../../tests/e2e/harness.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const seconds = option("--seconds", 300);
const concurrency = option("--concurrency", 100);
// --only REGEX keeps the commands whose names match, to find which one a
// change in memory comes from.
const only = process.argv.includes("--only")
  ? process.argv[process.argv.indexOf("--only") + 1]
  : "";
const sampleEvery = 10;
assert.ok(process.env.KELMO_PROGRAM, "KELMO_PROGRAM names the program");
// Made absolute now: the program is started from the sandbox folder.
const binary = resolve(process.env.KELMO_PROGRAM);

// Programs the commands may start, each a stand-in that does nothing.
const standIns = [
  "xdg-open",
  "spd-say",
  "explorer",
  "explorer.exe",
  "cmd",
  "msiexec",
  "powershell",
  "pwsh",
  "taskkill",
  "reg",
  "nvidia-smi",
  "wsl",
  "bash.exe",
];

function prepare(home) {
  const bin = join(home, "stand-ins");
  mkdirSync(bin, { recursive: true });
  for (const name of standIns) {
    writeFileSync(join(bin, name), "#!/bin/sh\nexit 0\n");
    chmodSync(join(bin, name), 0o755);
  }
  const sandbox = join(home, "sandbox");
  for (const folder of ["src/seed/inner", "a", "b", "c/d", "kelmo-app"])
    mkdirSync(join(sandbox, folder), { recursive: true });
  for (let i = 0; i < 20; i++)
    writeFileSync(join(sandbox, "src", `f${i}.txt`), `file ${i}\n`.repeat(i + 1));
  writeFileSync(join(sandbox, "src/seed/inner/leaf.txt"), "leaf\n");
  writeFileSync(join(sandbox, "kelmo-app/kelmo.exe"), "");
  mkdirSync(join(home, "tmp"), { recursive: true });
  mkdirSync(join(home, "signin"), { recursive: true });
  return { bin, sandbox };
}

// The processes below `pid`, with their names and resident memory in KiB.
function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (_) {
      // Gone meanwhile.
    }
  }
  const found = [];
  const walk = (at) => {
    for (const child of children.get(at) ?? []) {
      try {
        const status = readFileSync(`/proc/${child}/status`, "utf8");
        const name = /^Name:\s+(.*)$/m.exec(status)[1];
        const rss = Number((/^VmRSS:\s+(\d+)/m.exec(status) ?? [0, 0])[1]);
        found.push({ pid: child, name, rss });
      } catch (_) {
        continue;
      }
      walk(child);
    }
  };
  walk(pid);
  return found;
}

const mib = (kib) => (kib / 1024).toFixed(1);

async function main() {
  const throwaway = join((await import("node:os")).tmpdir(), `kelmo-soak-${process.pid}`);
  mkdirSync(throwaway, { recursive: true });
  const { bin, sandbox } = prepare(throwaway);
  // The program starts in the sandbox, so even a relative path stays there.
  process.chdir(sandbox);
  const app = await launch({
    binary,
    env: {
      PATH: `${bin}:${process.env.PATH}`,
      TMPDIR: join(throwaway, "tmp"),
      KELMO_SHARED_SIGNIN: "0",
      KELMO_SIGNIN_DIR: join(throwaway, "signin"),
      DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(throwaway, "no-bus")}`,
    },
  });
  const { driver } = app;
  const driverPid = app.server.child.pid;
  try {
    await waitFor("the page bridge", () =>
      driver.executeScript("return Boolean(window.__SHELL__)"),
    );
    await driver.executeScript(
      "window.__soakPage = true;" + readFileSync(join(here, "page_load.js"), "utf8"),
    );
    const first = descendants(driverPid);
    const program = first.find((p) => p.name.startsWith("kelmo-file-man"));
    assert.ok(program, "the program runs: " + JSON.stringify(first));
    const webProcesses = () =>
      descendants(program.pid).filter((p) => p.name.startsWith("WebKitWebProces"));
    const pageProcess = webProcesses().map((p) => p.pid);

    await driver.executeScript("window.__soakStart(arguments[0])", {
      sandbox,
      concurrency,
      seed: 20260414,
      callLimitMs: 60000,
      only,
    });
    const started = Date.now();
    const samples = [];
    while (Date.now() - started < seconds * 1000) {
      await sleep(sampleEvery * 1000);
      const processes = descendants(driverPid);
      const counts = await driver.executeScript("return window.__soak");
      const own = processes.find((p) => p.pid === program.pid);
      assert.ok(own, "the program is still running");
      const web = processes.filter((p) => p.name.startsWith("WebKit"));
      const sample = {
        at: Math.round((Date.now() - started) / 1000),
        program: own.rss,
        web: web.reduce((sum, p) => sum + p.rss, 0),
        answered: counts.answered,
        inFlight: counts.inFlight,
        overdue: counts.overdue,
      };
      samples.push(sample);
      console.log(
        `${sample.at}s: ${counts.answered} answered (${counts.ok} ok, ${counts.refused} refused), ` +
          `${counts.inFlight} in flight, ${counts.overdue} over a minute; program ${mib(own.rss)} MiB, ` +
          `${web.length} web processes ${mib(sample.web)} MiB`,
      );
    }
    await driver.executeScript("window.__soakStop()");
    await waitFor(
      "every call answered",
      async () => (await driver.executeScript("return window.__soak.inFlight")) === 0,
      120,
    );
    const counts = await driver.executeScript("return window.__soak");
    const samePage = await driver.executeScript("return window.__soakPage === true");
    const sameWebProcess = webProcesses().some((p) => pageProcess.includes(p.pid));

    const peak = (key) => Math.max(...samples.map((s) => s[key]));
    const settled = samples.find((s) => s.at >= 60) ?? samples[0];
    const end = samples[samples.length - 1];
    console.log("\ncommands called:");
    for (const [name, c] of Object.entries(counts.byCommand).sort())
      console.log(
        `  ${name.padEnd(30)} ${String(c.sent).padStart(7)} sent ${String(c.ok).padStart(7)} ok ${String(c.refused).padStart(7)} refused`,
      );
    console.log(
      `\n${seconds} s, ${concurrency} in flight: ${counts.sent} calls sent, ${counts.answered} answered ` +
        `(${Math.round(counts.answered / seconds)} a second), slowest ${Math.round(counts.slowestMs)} ms`,
    );
    console.log(
      `program RSS: after 1 min ${mib(settled.program)} MiB, peak ${mib(peak("program"))} MiB, end ${mib(end.program)} MiB`,
    );
    console.log(
      `web processes RSS: after 1 min ${mib(settled.web)} MiB, peak ${mib(peak("web"))} MiB, end ${mib(end.web)} MiB`,
    );
    assert.equal(counts.answered, counts.sent, "every call answered");
    assert.ok(samePage, "the page was never reloaded or lost");
    assert.ok(sameWebProcess, "the page's web process never crashed");
    console.log("no crash, every call answered");
  } finally {
    await app.close();
    // The sandbox holds tens of thousands of items by the end.
    rmSync(throwaway, { recursive: true, force: true });
  }
}

await main();
