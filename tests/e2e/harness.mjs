// The end-to-end harness: a private X display (Xvfb) with a window manager
// (openbox: maximize, minimize, fullscreen, keep-above and decorations only
// take effect under one), WebKitWebDriver, and a selenium-webdriver session
// that starts the program under test with the automation switch. Everything
// it starts, it ends.
import { spawn } from "node:child_process";
import { mkdtempSync, existsSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { Builder } from "selenium-webdriver";

// The name the program gives the automation session; WebKitWebDriver only
// accepts a session whose browserName matches it.
export const browserName = process.env.KELMO_BROWSER_NAME || "Kelmo-file-manager";

// Waits for `test` to answer true, looking every 50 ms. The limit is generous:
// in a full parallel test run a navigation or a new window can take many
// seconds, and the wait ends as soon as the event is seen.
async function waitFor(what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await test()) return;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await sleep(50);
  }
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

function start(command, args, env, name) {
  // Its own process group, so that ending it also ends what it started.
  const child = spawn(command, args, { env, detached: true, stdio: ["ignore", "ignore", "pipe"] });
  let errors = "";
  child.stderr.on("data", (chunk) => {
    errors = (errors + chunk).slice(-4000);
  });
  child.on("error", (error) => {
    errors += String(error);
  });
  return {
    child,
    name,
    get errors() {
      return errors;
    },
  };
}

// Ends the process group of `proc` and waits (a generous while) for `proc`
// to end.
async function stop(proc) {
  if (!proc || proc.child.exitCode !== null || proc.child.signalCode !== null) return;
  const ended = new Promise((resolve) => proc.child.once("exit", resolve));
  try {
    process.kill(-proc.child.pid, "SIGTERM");
  } catch (_) {
    return; // already gone
  }
  await Promise.race([ended, sleep(60000, undefined, { ref: false })]);
}

// Starts Xvfb on a free display, then openbox on it. Answers the display
// and the processes it started, in the order in which to stop them.
export async function startDisplay(env) {
  const xvfb = spawn(
    "Xvfb",
    ["-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1600x1000x24"],
    { env, detached: true, stdio: ["ignore", "ignore", "pipe", "pipe"] },
  );
  const display = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(":" + text.trim());
    });
    xvfb.on("exit", (code) => reject(new Error("Xvfb ended with " + code)));
    xvfb.on("error", reject);
  });
  const screen = { child: xvfb, name: "Xvfb", errors: "" };
  const ready = join(env.XDG_RUNTIME_DIR, "openbox-ready");
  const wm = start(
    "openbox",
    ["--startup", "touch " + ready],
    { ...env, DISPLAY: display },
    "openbox",
  );
  await waitFor("openbox", () => existsSync(ready));
  return { display, processes: [wm, screen] };
}

async function startDriver(env) {
  const port = await freePort();
  const driver = start(
    "WebKitWebDriver",
    ["--host=127.0.0.1", "--port=" + port],
    env,
    "WebKitWebDriver",
  );
  const url = "http://127.0.0.1:" + port;
  await waitFor("WebKitWebDriver", async () => {
    try {
      return (await fetch(url + "/status")).ok;
    } catch (_) {
      return false;
    }
  });
  return { url, driver };
}

// Starts everything and opens a session on `binary` (extra `args` after the
// automation switch; further session `capabilities`, such as a proxy or
// acceptInsecureCerts; another `browserName` for a browser other than the
// program, such as WebKitGTK's MiniBrowser). Answers { driver, env, close }.
export async function launch({
  binary,
  args = [],
  env: extraEnv = {},
  capabilities = {},
  browserName: name = browserName,
}) {
  const home = mkdtempSync(join(tmpdir(), "kelmo-e2e-"));
  const env = {
    ...process.env,
    HOME: home,
    XDG_RUNTIME_DIR: home,
    XDG_DATA_HOME: join(home, "data"),
    XDG_CACHE_HOME: join(home, "cache"),
    XDG_CONFIG_HOME: join(home, "config"),
    // Set, so that the program keeps them, but off: without compositing,
    // WebDriver screenshots wait forever for a frame under Xvfb.
    WEBKIT_DISABLE_COMPOSITING_MODE: "0",
    WEBKIT_DISABLE_DMABUF_RENDERER: "0",
    ...extraEnv,
  };
  // A null value takes a variable out of the environment.
  for (const [name, value] of Object.entries(env)) if (value === null) delete env[name];
  const started = [];
  const close = async (session) => {
    if (session) await session.quit().catch(() => {});
    for (const proc of started.reverse()) await stop(proc);
    rmSync(home, { recursive: true, force: true });
  };
  try {
    const screen = await startDisplay(env);
    started.push(...screen.processes.reverse());
    env.DISPLAY = screen.display;
    const { url, driver: server } = await startDriver(env);
    started.push(server);
    const driver = await new Builder()
      .usingServer(url)
      .withCapabilities({
        ...capabilities,
        browserName: name,
        "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] },
      })
      .build();
    // A page that never finishes loading fails a test instead of stalling the run.
    await driver.manage().setTimeouts({ pageLoad: 60000, script: 60000 });
    return { driver, env, close: () => close(driver), server };
  } catch (error) {
    const logs = started.map((p) => p.name + ": " + p.errors).join("\n");
    await close(null);
    throw new Error(error.message + "\n" + logs);
  }
}

// Calls a command from the page of the driver's current frame; answers
// { ok: value } or { err: text }.
export async function invoke(driver, cmd, args, api = "__SHELL_IPC__") {
  return driver.executeAsyncScript(
    `const [api, cmd, args, done] = arguments;
     const target = api === "__SHELL__" ? window.__SHELL__.core : window[api];
     if (!target) return done({ err: "no " + api });
     target.invoke(cmd, args).then((ok) => done({ ok: ok === undefined ? "undefined" : ok }),
                                   (err) => done({ err: String(err) }));`,
    api,
    cmd,
    args,
  );
}

// Waits until `script` (run in the current frame) answers something truthy.
export async function until(driver, what, script, ...args) {
  let last;
  await waitFor(what, async () => {
    last = await driver.executeScript(script, ...args).catch(() => undefined);
    return Boolean(last);
  });
  return last;
}

export { waitFor, stop };
