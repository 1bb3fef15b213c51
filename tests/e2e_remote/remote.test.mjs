// The remote-desktop family end to end: the real program of the Remote
// Desktop build under Xvfb, driven through its own page, every kelmo_rd_*
// command. The engine is a stand-in installed under ProgramFiles once the
// program runs, and powershell a stand-in first on the program's PATH; both
// record how they were called.
// Usage: node --test remote.test.mjs with KELMO_PROGRAM set to the program
// of a Remote Desktop build.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { invoke as call, launch, until } from "../e2e/harness.mjs";
import { pathWith, StandIns } from "../e2e/stand_ins.mjs";

const program = process.env.KELMO_PROGRAM;

let session;
let driver;
let work;
let tools;
let engines;
// An apostrophe in the folder: the elevated scripts must keep the path one
// argument.
const installFolder = () => join(work, "Program Files", "Kelmo's", "KelmoRemoteDesktop");

const invoke = (command, args = {}) => call(driver, command, args, "__SHELL__");

before(async () => {
  assert.ok(program, "KELMO_PROGRAM names the program");
  work = mkdtempSync(join(tmpdir(), "kelmo-e2e-remote-"));
  tools = new StandIns(join(work, "bin"));
  tools.add("powershell", "exit 1"); // its exit code tells nothing
  session = await launch({
    binary: program,
    env: {
      KELMO_SHARED_SIGNIN: "0",
      PATH: pathWith(tools.folder),
      ProgramFiles: join(work, "Program Files", "Kelmo's"),
      ProgramW6432: null,
    },
  });
  driver = session.driver;
  await until(driver, "the page API", "return !!window.__SHELL__");
});

after(async () => {
  await session?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

test("without an engine, info answers not installed and the others refuse", async () => {
  assert.deepEqual(await invoke("kelmo_rd_info"), { ok: { installed: false } });
  assert.deepEqual(await invoke("kelmo_rd_new_password"), { err: "engine not installed" });
  assert.deepEqual(await invoke("kelmo_rd_start"), { err: "engine not installed" });
  assert.deepEqual(await invoke("kelmo_rd_set_password", { password: "long enough" }), {
    err: "engine not installed",
  });
  assert.deepEqual(tools.calls("powershell"), []);
});

test("info answers what the engine says, its id only while its service is there", async () => {
  engines = new StandIns(installFolder());
  engines.add(
    "KelmoRemoteDesktop.exe",
    `printf 'Kelmo engine 2.1\\r\\n  {"id":"42 17","service":true,"installed":false}\\r\\n'`,
  );
  assert.deepEqual(await invoke("kelmo_rd_info"), {
    ok: { id: "42 17", installed: true, service: true },
  });
  engines.add("KelmoRemoteDesktop.exe", `echo '{"id":"42 17","service":"true"}'`);
  assert.deepEqual(await invoke("kelmo_rd_info"), {
    ok: { id: null, installed: true, service: "true" },
  });
  engines.add("KelmoRemoteDesktop.exe", "");
  assert.deepEqual(await invoke("kelmo_rd_info"), { ok: { id: null, installed: true } });
  assert.deepEqual(engines.calls("KelmoRemoteDesktop.exe"), [
    ["--kelmo-info"],
    ["--kelmo-info"],
    ["--kelmo-info"],
  ]);
});

test("a new password is the engine's own run with its option", async () => {
  assert.deepEqual(await invoke("kelmo_rd_new_password"), { ok: null });
  assert.deepEqual(engines.calls("KelmoRemoteDesktop.exe").at(-1), ["--kelmo-new-password"]);
});

test("the service is installed through elevated powershell, whatever powershell's exit code", async () => {
  assert.deepEqual(await invoke("kelmo_rd_start"), { ok: null });
  const engine = join(installFolder(), "KelmoRemoteDesktop.exe").replaceAll("'", "''");
  assert.deepEqual(tools.calls("powershell").at(-1), [
    "-NoProfile",
    "-NonInteractive",
    "-Command",
    `Start-Process -FilePath '${engine}' -ArgumentList '--install-service' -Verb RunAs -WindowStyle Hidden`,
  ]);
});

test("a password is checked first, then handed to the elevated engine, which is waited for", async () => {
  for (const password of ["short77", "x".repeat(129), "with'quote", 'with"quote']) {
    assert.deepEqual(
      await invoke("kelmo_rd_set_password", { password }),
      { err: "bad password" },
      password,
    );
  }
  const before = tools.calls("powershell").length;
  assert.deepEqual(await invoke("kelmo_rd_set_password", { password: "eight ch" }), { ok: null });
  const calls = tools.calls("powershell");
  assert.equal(calls.length, before + 1);
  const engine = join(installFolder(), "KelmoRemoteDesktop.exe").replaceAll("'", "''");
  assert.equal(
    calls.at(-1)[3],
    `Start-Process -FilePath '${engine}' -ArgumentList '--password','"eight ch"' -Verb RunAs -WindowStyle Hidden -Wait`,
  );
  const missing = await invoke("kelmo_rd_set_password", {});
  assert.ok(missing.err?.includes("password"), JSON.stringify(missing));
});
