// The system-monitor family end to end: the real program of the System
// Monitor build under Xvfb, driven through its own page, every sysmon_*
// command. The programs it runs for the Windows lists (powershell, cmd,
// nvidia-smi) are stand-ins first on its PATH. Every process it ends or
// re-prioritises is one this test started; ending is the system's own.
// Usage: node --test system_monitor.test.mjs with KELMO_PROGRAM set to the
// program of a System Monitor build.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { invoke as call, launch, until, waitFor } from "../e2e/harness.mjs";
import { pathWith, StandIns } from "../e2e/stand_ins.mjs";

const program = process.env.KELMO_PROGRAM;
// An id no process ever has: above the largest the system hands out.
const noSuchProcess = 4194305;

let session;
let driver;
let work;
let tools;
const started = [];

const invoke = (command, args = {}) => call(driver, command, args, "__SHELL__");

// A process of this test's own; it is ended at the end if nothing else ends it.
function startProcess(command, args) {
  const child = spawn(command, args, { stdio: "ignore" });
  started.push(child);
  return child;
}

// The fields of /proc/<pid>/stat after the command name.
function statFields(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
}
const niceOf = (pid) => Number(statFields(pid)[16]);
function gone(pid) {
  try {
    return statFields(pid)[0] === "Z";
  } catch {
    return true;
  }
}

// Every process below `pid`, as the system lists its children.
function descendantsOf(pid) {
  const path = `/proc/${pid}/task/${pid}/children`;
  const children = existsSync(path)
    ? readFileSync(path, "utf8").trim().split(/\s+/).filter(Boolean).map(Number)
    : [];
  return children.flatMap((child) => [child, ...descendantsOf(child)]);
}

before(async () => {
  assert.ok(program, "KELMO_PROGRAM names the program");
  work = mkdtempSync(join(tmpdir(), "kelmo-e2e-sysmon-"));
  tools = new StandIns(join(work, "bin"));
  // One powershell for every list; it tells them apart by their script.
  tools.add(
    "powershell",
    `case "$*" in
  *Get-Service*) echo '[{"Name":"ssh","DisplayName":"OpenSSH","Status":"Running","StartType":"Automatic"}]' ;;
  *Win32_StartupCommand*) echo '{"Name":"tray","Command":"tray.exe","Location":"HKCU","User":"me"}' ;;
  *MainWindowHandle*) printf '[12, "x", -3, 1.5, 34]\\r\\n' ;;
  *GPUPerformanceCounters*) echo '{"e":[],"m":[],"v":[]}' ;;
esac`,
  );
  tools.add("cmd");
  tools.add(
    "nvidia-smi",
    `if [ "$1" = pmon ]; then printf '# gpu pid type sm mem\\n    0   4242  C  35  10\\n'
else echo '0, Stand-in GPU, 37, 512, 8192, 55, 550.1, 00000000:01:00.0, 3, 4'; fi`,
  );
  session = await launch({
    binary: program,
    env: { KELMO_SHARED_SIGNIN: "0", PATH: pathWith(tools.folder) },
  });
  driver = session.driver;
  await until(driver, "the page API", "return !!window.__SHELL__");
});

after(async () => {
  await session?.close();
  for (const child of started)
    if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
  if (work) rmSync(work, { recursive: true, force: true });
});

test("the snapshot holds every figure of the machine", async () => {
  const { ok: snapshot } = await invoke("sysmon_snapshot");
  assert.deepEqual(Object.keys(snapshot).sort(), [
    "cpu",
    "disks",
    "load",
    "memory",
    "networks",
    "os",
    "processes",
    "temps",
  ]);
  assert.ok(snapshot.cpu.logical >= 1);
  assert.equal(snapshot.cpu.cores.length, snapshot.cpu.logical);
  assert.ok(snapshot.memory.total > 0 && snapshot.memory.used <= snapshot.memory.total);
  assert.equal(snapshot.load.length, 3);
  assert.ok(snapshot.os.uptime > 0);
  const { ok: again } = await invoke("sysmon_snapshot");
  for (const row of again.networks) assert.ok(row.rx_per_s >= 0 && row.tx_per_s >= 0);
});

test("the process list holds the program itself and a process this test started", async () => {
  const sleeper = startProcess("sleep", ["60"]);
  const { ok: list } = await invoke("sysmon_processes");
  const self = list.processes.find((row) => row.pid === list.self);
  assert.ok(self, "the program's own row");
  assert.equal(self.name, "kelmo-file-manager");
  const row = list.processes.find((r) => r.pid === sleeper.pid);
  assert.ok(row, "the started process's row");
  assert.equal(row.name, "sleep");
  assert.equal(row.ppid, process.pid);
});

test("ending refuses the lowest ids, the program and its parent, and ends what this test started", async () => {
  const { ok: list } = await invoke("sysmon_processes");
  const parent = list.processes.find((row) => row.pid === list.self).ppid;
  for (const pid of [0, 4, list.self, parent]) {
    assert.deepEqual(
      await invoke("sysmon_kill", { pid, tree: true }),
      { err: "this process cannot be ended" },
      String(pid),
    );
  }
  assert.deepEqual(await invoke("sysmon_kill", { pid: noSuchProcess }), {
    ok: { asked: 1, ended: 0 },
  });

  const single = startProcess("sleep", ["61"]);
  assert.deepEqual(await invoke("sysmon_kill", { pid: single.pid, tree: false }), {
    ok: { asked: 1, ended: 1 },
  });
  await waitFor("the process to end", () => single.signalCode === "SIGKILL");

  // A parent with two children, one of which has a child of its own. Each
  // parent turns into a sleep, so that none ends by itself when its
  // children are ended.
  const tree = startProcess("sh", [
    "-c",
    "sleep 62 & sh -c 'sleep 62 & exec sleep 62' & exec sleep 62",
  ]);
  await waitFor("the children and the grandchild", () => descendantsOf(tree.pid).length === 3);
  const descendants = descendantsOf(tree.pid);
  const { ok: ended } = await invoke("sysmon_kill", { pid: tree.pid, tree: true });
  assert.deepEqual(ended, { asked: 4, ended: 4 });
  await waitFor(
    "the whole tree to end",
    () => tree.signalCode === "SIGKILL" && descendants.every(gone),
  );
});

test("priorities change on a process this test started; the lowest ids and the program are refused", async () => {
  const sleeper = startProcess("sleep", ["63"]);
  await waitFor("the process to run", () => existsSync(`/proc/${sleeper.pid}`));
  assert.deepEqual(await invoke("sysmon_priority", { pid: sleeper.pid, level: "below" }), {
    ok: null,
  });
  assert.equal(niceOf(sleeper.pid), 10);
  assert.deepEqual(await invoke("sysmon_priority", { pid: sleeper.pid, level: "low" }), {
    ok: null,
  });
  assert.equal(niceOf(sleeper.pid), 19);
  const { ok: list } = await invoke("sysmon_processes");
  for (const pid of [0, 4, list.self]) {
    assert.deepEqual(
      await invoke("sysmon_priority", { pid, level: "low" }),
      { err: "not allowed" },
      String(pid),
    );
  }
  assert.deepEqual(await invoke("sysmon_priority", { pid: noSuchProcess, level: "low" }), {
    err: "could not change the priority (more rights needed)",
  });
});

test("the Windows lists come from powershell's JSON, whatever its shape", async () => {
  assert.deepEqual(await invoke("sysmon_services"), {
    ok: {
      services: [
        { Name: "ssh", DisplayName: "OpenSSH", Status: "Running", StartType: "Automatic" },
      ],
    },
  });
  assert.deepEqual(await invoke("sysmon_startup"), {
    ok: { startup: { Name: "tray", Command: "tray.exe", Location: "HKCU", User: "me" } },
  });
  assert.deepEqual(await invoke("sysmon_app_windows"), { ok: { pids: [12, 34] } });
  const scripts = tools.calls("powershell").map((args) => args.slice(0, -1));
  assert.deepEqual(scripts.slice(0, 3), [
    ["-NoProfile", "-Command"],
    ["-NoProfile", "-Command"],
    ["-NoProfile", "-NonInteractive", "-Command"],
  ]);
});

test("a command line goes to cmd's start; a blank one is refused", async () => {
  assert.deepEqual(await invoke("sysmon_run", { cmd: "   " }), { err: "empty" });
  assert.deepEqual(await invoke("sysmon_run", { cmd: "  notepad a.txt \t" }), { ok: null });
  await waitFor("cmd's call", () => tools.calls("cmd").length === 1);
  assert.deepEqual(tools.calls("cmd"), [["/c", "start", "", "notepad a.txt"]]);
});

test("the GPU sampler answers at once and stores its cycles from nvidia-smi", async () => {
  const first = await invoke("sysmon_gpus");
  assert.ok(first.ok && Array.isArray(first.ok.gpus), JSON.stringify(first));
  let latest;
  await waitFor(
    "a sampled cycle",
    async () => {
      latest = (await invoke("sysmon_gpus")).ok;
      return typeof latest?.t === "number";
    },
    15,
  );
  assert.equal(latest.gpus.length, 1);
  assert.equal(latest.gpus[0].name, "Stand-in GPU");
  assert.equal(latest.gpus[0].vendor, "nvidia");
  assert.equal(latest.gpus[0].ded_used, 512 * 1048576);
  assert.deepEqual(latest.procs, { 4242: 35 });
});
