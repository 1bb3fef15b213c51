// The real program under Xvfb, driven through its own main window by
// WebKitWebDriver: the page globals of the start-up hook (the language from a
// stand-in reg program first on PATH) and the shell's
// commands as the page meets them. Usage: node --test window_commands.test.mjs
// with KELMO_PROGRAM set to the program.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { Builder } from "selenium-webdriver";

const program = process.env.KELMO_PROGRAM;
// The first real argument: an https address on the panel host, with
// characters that must reach the page exactly as they were given.
const startAddress = 'https://APP.kelmo.io/app/file-manager?q="a\\b"&x=<y>';

let xvfb;
let driverProcess;
let driver;
let home;

function startXvfb() {
  return new Promise((resolve, reject) => {
    const child = spawn(
      "Xvfb",
      ["-displayfd", "1", "-screen", "0", "1400x1000x24", "-nolisten", "tcp"],
      {
        stdio: ["ignore", "pipe", "ignore"],
      },
    );
    let text = "";
    child.on("error", reject);
    child.stdout.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve({ child, display: `:${text.trim()}` });
    });
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function waitForDriver(url) {
  const deadline = Date.now() + 60000;
  while (Date.now() < deadline) {
    try {
      if ((await fetch(`${url}/status`)).ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

// Calls a command the way the page does; answers {ok, value} or {ok: false, error}.
function invoke(command, args = {}) {
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__SHELL__.core.invoke(arguments[0], arguments[1]).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: String(error) }));`,
    command,
    args,
  );
}

before(async () => {
  assert.ok(program, "KELMO_PROGRAM names the program");
  home = mkdtempSync(path.join(os.tmpdir(), "kelmo-e2e-shell-"));
  // A stand-in reg that records its arguments and answers as Windows does
  // for an installer that chose Persian.
  writeFileSync(
    path.join(home, "reg"),
    `#!/bin/sh\nprintf '%s|' "$@" >> '${home}/reg.log'\necho '    Installer Language    REG_SZ    1065'\n`,
  );
  chmodSync(path.join(home, "reg"), 0o755);
  xvfb = await startXvfb();
  const port = await freePort();
  const env = {
    ...process.env,
    PATH: `${home}:${process.env.PATH}`,
    DISPLAY: xvfb.display,
    HOME: home,
    XDG_RUNTIME_DIR: home,
    KELMO_SHARED_SIGNIN: "0",
  };
  driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: "ignore", env });
  const url = `http://127.0.0.1:${port}`;
  await waitForDriver(url);
  driver = await new Builder()
    .usingServer(url)
    .withCapabilities({
      browserName: "Kelmo-file-manager",
      "webkitgtk:browserOptions": { binary: program, args: ["--automation", startAddress] },
    })
    .build();
  await driver.manage().setTimeouts({ script: 20000 });
  // The page is the embedded File Manager once the bridge is in.
  await driver.wait(
    async () => driver.executeScript("return !!(window.__SHELL__ && window.__SHELL__.core)"),
    20000,
  );
});

after(async () => {
  await driver?.quit().catch(() => {});
  driverProcess?.kill();
  xvfb?.child.kill();
  if (home) rmSync(home, { recursive: true, force: true });
});

test("the main window shows the embedded page with the start address and language", async () => {
  assert.equal(await driver.getCurrentUrl(), "app://localhost/index.html");
  assert.equal(await driver.executeScript("return window.__KL_PANEL_URL"), startAddress);
  assert.equal(await driver.executeScript("return window.__KL_BOOT_LANG"), "fa");
  assert.equal(
    readFileSync(path.join(home, "reg.log"), "utf8"),
    "query|HKCU\\Software\\kelmo\\Kelmo-file-manager|/v|Installer Language|",
  );
});

test("the gate and the ready signal accept the own page", async () => {
  assert.deepEqual(await invoke("kelmo_gate_open"), { ok: true, value: null });
  assert.deepEqual(await invoke("kelmo_gate_show"), { ok: true, value: null });
  assert.deepEqual(await invoke("kelmo_app_ready"), { ok: true, value: null });
});

test("window control: unknown ops are refused and sizes apply", async () => {
  assert.deepEqual(await invoke("kelmo_window_ctl", { op: "Size" }), {
    ok: false,
    error: "kelmo_window_ctl: unknown op",
  });
  assert.deepEqual(await invoke("kelmo_window_ctl", { op: "size", width: 700, height: 500 }), {
    ok: true,
    value: null,
  });
  await driver.wait(
    async () =>
      (await driver.executeScript("return [window.innerWidth, window.innerHeight].join('x')")) ===
      "700x500",
    5000,
  );
});

test("panel windows open only on the panel host", async () => {
  assert.deepEqual(await invoke("kelmo_open_window", { url: "http://app.kelmo.io/x" }), {
    ok: false,
    error: "kelmo_open_window: foreign host refused",
  });
  assert.deepEqual(await invoke("kelmo_open_window", { url: "no address" }), {
    ok: false,
    error: "kelmo_open_window: bad address",
  });
  assert.deepEqual(await invoke("kelmo_open_app_window", { url: "https://evil.io/" }), {
    ok: false,
    error: "foreign host refused",
  });
});

test("families of other apps refuse, and unknown names are not found", async () => {
  // The build's own family passes its gate; every other one refuses.
  const refusals = {
    "file-manager": ["fm_roots", "file commands are only available in the File Manager app"],
    "system-monitor": [
      "sysmon_processes",
      "system monitor commands are only available in the System Monitor app",
    ],
    terminal: ["pty_shells", "terminal commands are only available in the Terminal app"],
    "remote-desktop": ["kelmo_rd_info", "not the remote-desktop app"],
  };
  const app = process.env.KELMO_APP || "file-manager";
  assert.ok(app in refusals, "KELMO_APP names one of the four apps");
  for (const [family, [command, error]] of Object.entries(refusals)) {
    if (family !== app) assert.deepEqual(await invoke(command), { ok: false, error });
  }
  assert.deepEqual(await invoke("lumo_devtools"), {
    ok: false,
    error: "Command lumo_devtools not found",
  });
});

test("speech answers with or without an engine, never silently failing", async () => {
  const available = await invoke("tts_available");
  assert.equal(available.ok, true);
  assert.equal(typeof available.value, "boolean");
  assert.deepEqual(await invoke("tts_stop"), { ok: true, value: null });
  assert.deepEqual(await invoke("tts_speak", { text: "x", rate: "fast" }).then((a) => a.ok), false);
});

// Last, as it leaves the embedded page: a failed navigation of the main
// window shows the offline page in place of the webview's own error page.
test("a failed navigation of the main window shows the offline page", async () => {
  await driver.executeScript("location.href = 'https://kelmo-offline-check.invalid/'");
  await driver.wait(
    async () => (await driver.executeScript("return document.title")) === "File Manager",
    20000,
  );
  const seen = await driver.executeScript(
    `return { heading: document.querySelector("h1").textContent,
              caption: document.querySelector("small").textContent,
              retry: document.getElementById("r").textContent,
              lang: document.documentElement.lang, dir: document.documentElement.dir,
              address: U }`,
  );
  assert.equal(seen.heading, "File Manager");
  assert.match(seen.caption, /^\u06a9\u062f\u0650 \u062e\u0637\u0627 \u00b7 error -?\d+$/);
  assert.equal(
    seen.retry,
    "\u062f\u0648\u0628\u0627\u0631\u0647 \u0628\u06a9\u0648\u0634 \u00b7 Retry",
  );
  assert.equal(seen.lang, "fa");
  assert.equal(seen.dir, "rtl");
  // The retry goes back to the start address, exactly as it was given.
  assert.equal(seen.address, startAddress);
});
