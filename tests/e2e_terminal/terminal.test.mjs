// The terminal family end to end: the real program of the Terminal build
// under Xvfb, driven through its own page. Shells run in real pseudo
// terminals; their output reaches the page as "pty-data" events and their
// end as "pty-exit"; the page writes, resizes and ends them.
// Usage: node --test terminal.test.mjs with KELMO_PROGRAM set to the program
// of a Terminal build.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { invoke as call, launch, until, waitFor } from "../e2e/harness.mjs";

const program = process.env.KELMO_PROGRAM;

let session;
let driver;

const invoke = (command, args = {}) => call(driver, command, args, "__SHELL__");
const script = (source, ...args) => driver.executeScript(source, ...args);

// The events the page has received for session `id`, in order.
const events = (id) => script("return window.__ptyEvents.filter((e) => e.id === arguments[0])", id);
const output = async (id) =>
  (await events(id))
    .filter((e) => e.name === "pty-data")
    .map((e) => e.data)
    .join("");

async function waitForOutput(id, text) {
  await driver
    .wait(async () => (await output(id)).includes(text), 10000, `output ${JSON.stringify(text)}`)
    .catch(async (error) => {
      throw new Error(error.message + "\noutput so far: " + JSON.stringify(await output(id)));
    });
}

async function waitForExit(id) {
  await driver.wait(
    async () => (await events(id)).some((e) => e.name === "pty-exit"),
    10000,
    "pty-exit",
  );
}

async function spawn(args) {
  const answer = await invoke("pty_spawn", args);
  assert.ok(answer.ok, "pty_spawn answers: " + JSON.stringify(answer));
  return answer.ok;
}

before(async () => {
  assert.ok(program, "KELMO_PROGRAM names the program");
  session = await launch({ binary: program, env: { KELMO_SHARED_SIGNIN: "0", SHELL: "/bin/sh" } });
  driver = session.driver;
  await until(driver, "the page API", "return !!(window.__SHELL__ && window.__SHELL__.event)");
  // Every event of the two kinds, as the page receives it.
  const listening = await driver.executeAsyncScript(`
    const done = arguments[0];
    window.__ptyEvents = [];
    const record = (name) => window.__SHELL__.event.listen(name, (e) =>
      window.__ptyEvents.push({ name, id: e.payload.id, data: e.payload.data, at: performance.now() }));
    Promise.all([record("pty-data"), record("pty-exit")]).then(() => done("ok"), (e) => done(String(e)));`);
  assert.equal(listening, "ok");
});

after(async () => {
  await session?.close();
});

test("a shell runs what the page writes; its output arrives as pty-data events", async () => {
  const { id, shell } = await spawn({ shell: "/bin/sh", cols: 120, rows: 40 });
  assert.equal(shell, "/bin/sh");
  // The echo of the typed line shows the sum unevaluated; only the shell's
  // answer holds "42x".
  assert.deepEqual(await invoke("pty_write", { id, data: "stty size; echo $((40+2))x\n" }), {
    ok: null,
  });
  await waitForOutput(id, "40 120");
  await waitForOutput(id, "42x");

  assert.deepEqual(await invoke("pty_resize", { id, cols: 0, rows: 1 }), { ok: null });
  await invoke("pty_write", { id, data: "stty size\n" });
  await waitForOutput(id, "2 10");

  assert.deepEqual(await invoke("pty_kill", { id }), { ok: null });
  await waitForExit(id);
  const names = (await events(id)).map((e) => e.name);
  assert.equal(names.at(-1), "pty-exit");
  assert.equal(names.filter((n) => n === "pty-exit").length, 1);
  assert.deepEqual(await invoke("pty_write", { id, data: "x" }), { err: "no such terminal" });
  assert.deepEqual(await invoke("pty_resize", { id, cols: 80, rows: 24 }), {
    err: "no such terminal",
  });
  assert.deepEqual(await invoke("pty_kill", { id }), { ok: null });
});

test("a shell that exits ends its output with pty-exit, and its session stays until it is killed", async () => {
  const { id } = await spawn({ shell: "/bin/sh" });
  await invoke("pty_write", { id, data: "echo bye$((1+1)); exit\n" });
  await waitForExit(id);
  assert.match(await output(id), /bye2/);
  assert.deepEqual(await invoke("pty_write", { id, data: "" }), { ok: null });
  assert.deepEqual(await invoke("pty_kill", { id }), { ok: null });
});

test("a shell that cannot be started answers why and uses up no id", async () => {
  const first = await spawn({ shell: "/bin/sh" });
  assert.deepEqual(await invoke("pty_spawn", { shell: "/no/such/shell" }), {
    err: "No such file or directory (os error 2)",
  });
  const second = await spawn({ shell: "/bin/sh" });
  assert.equal(second.id, first.id + 1);
  for (const { id } of [first, second]) await invoke("pty_kill", { id });
});

test("the login shell is offered first and started when no shell is asked for", async () => {
  const { ok } = await invoke("pty_shells");
  assert.deepEqual(ok.shells[0], { id: "sh", name: "shell-sh", path: "/bin/sh" });
  for (const entry of ok.shells) assert.equal(entry.name, "shell-" + entry.id);
  assert.equal(new Set(ok.shells.map((e) => e.path)).size, ok.shells.length);

  const { id, shell } = await spawn({});
  assert.equal(shell, "/bin/sh");
  await invoke("pty_write", { id, data: "echo $((9*9))q\n" });
  await waitForOutput(id, "81q");
  await invoke("pty_kill", { id });
});

test("arguments are read before anything else, and a wrong one is named", async () => {
  const answer = await invoke("pty_resize", { id: 1, cols: "wide", rows: 24 });
  assert.ok(answer.err?.includes("cols"), JSON.stringify(answer));
});

// Gone, or a zombie nothing has reaped yet: either way it runs no more.
function ended(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2).startsWith("Z");
  } catch {
    return true;
  }
}

test("pty_kill ends the whole session: a background job that ignores hang-ups ends too, and its output stops", async () => {
  const { id } = await spawn({ shell: "/bin/sh" });
  // Under job control the job has a process group of its own. (The quotes
  // keep the echo of the typed line from reading as the output.)
  await invoke("pty_write", {
    id,
    data: "set -m; (trap '' HUP; while :; do echo ti''ck; sleep 0.05; done) & echo jo''b=$!\n",
  });
  await waitForOutput(id, "tick");
  const job = Number(/job=(\d+)/.exec(await output(id))[1]);
  assert.ok(job > 0);

  assert.deepEqual(await invoke("pty_kill", { id }), { ok: null });
  await waitForExit(id);
  const atExit = (await events(id)).length;
  await waitFor(`the job ${job} to end`, () => ended(job));
  // A moment for any output the job might still have made to arrive.
  await invoke("pty_shells");
  const seen = await events(id);
  assert.equal(seen.length, atExit);
  assert.equal(seen.at(-1).name, "pty-exit");
});

test("a paste into a program that does not read stalls only its own terminal", async () => {
  const stalled = await spawn({ shell: "/bin/sh" });
  const other = await spawn({ shell: "/bin/sh" });
  await invoke("pty_write", { id: stalled.id, data: "stty -echo; echo rea''dy; sleep 30\n" });
  await waitForOutput(stalled.id, "ready");
  // 63 KB of lines, and a Ctrl+C typed after it, which goes after it.
  const paste = ("x".repeat(63) + "\n").repeat(1008);
  await script(
    `window.__writes = {};
     for (const [name, data] of [["paste", arguments[1]], ["interrupt", "\\x03"]])
       window.__SHELL__.core.invoke("pty_write", { id: arguments[0], data }).then(
         () => (window.__writes[name] = "written"), (e) => (window.__writes[name] = String(e)));`,
    stalled.id,
    paste,
  );
  const started = Date.now();
  assert.deepEqual(await invoke("pty_write", { id: other.id, data: "echo $((3+4))c\n" }), {
    ok: null,
  });
  assert.deepEqual(await invoke("pty_resize", { id: other.id, cols: 90, rows: 20 }), { ok: null });
  const shells = await invoke("pty_shells");
  const answeredIn = Date.now() - started;
  assert.ok(shells.ok, JSON.stringify(shells));
  await waitForOutput(other.id, "7c");
  assert.deepEqual(
    await script("return window.__writes"),
    {},
    `other calls answered in ${answeredIn} ms`,
  );

  // Ending the stalled session fails both writes.
  assert.deepEqual(await invoke("pty_kill", { id: stalled.id }), { ok: null });
  await waitForExit(stalled.id);
  await driver.wait(
    async () => Object.keys(await script("return window.__writes")).length === 2,
    10000,
  );
  assert.deepEqual(await script("return window.__writes"), {
    paste: "no such terminal",
    interrupt: "no such terminal",
  });
  await invoke("pty_kill", { id: other.id });
});
