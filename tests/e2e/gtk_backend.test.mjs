// The GTK backend end to end, through the host program (tests/gtk_backend):
// real windows under Xvfb + openbox, driven by WebKitWebDriver.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createServer as createTlsServer } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { launch, invoke, until, waitFor, freePort } from "./harness.mjs";

const binary = process.env.KELMO_GTK_HOST;
let app;
let driver;
let web; // a plain http server: a page of a foreign origin, and one that never answers
let foreign;
let slow;
let tls; // an https server whose certificate no authority signed
let untrusted;
let slowSeen = () => {}; // called when the server sees the request that never ends
// Each test waits for its events with the harness's limits; the test's own
// limit only ends one that hangs.
const limit = { timeout: 180000 };

before(async () => {
  assert.ok(binary, "KELMO_GTK_HOST names the host program");
  const page = (request, response) => {
    if (request.url === "/slow") return slowSeen(); // left waiting until the client gives up
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.end("<!doctype html><title>foreign</title><p id='p'>foreign page</p>");
  };
  web = createServer(page);
  await new Promise((resolve) => web.listen(0, "127.0.0.1", resolve));
  foreign = "http://127.0.0.1:" + web.address().port + "/page.html";
  slow = "http://127.0.0.1:" + web.address().port + "/slow";
  const keys = mkdtempSync(join(tmpdir(), "kelmo-tls-"));
  execFileSync(
    "openssl",
    [
      "req",
      "-x509",
      "-newkey",
      "rsa:2048",
      "-nodes",
      "-days",
      "1",
      "-subj",
      "/CN=127.0.0.1",
      "-addext",
      "subjectAltName=IP:127.0.0.1",
      "-keyout",
      join(keys, "key.pem"),
      "-out",
      join(keys, "cert.pem"),
    ],
    { stdio: "ignore" },
  );
  tls = createTlsServer(
    { key: readFileSync(join(keys, "key.pem")), cert: readFileSync(join(keys, "cert.pem")) },
    page,
  );
  rmSync(keys, { recursive: true, force: true });
  await new Promise((resolve) => tls.listen(0, "127.0.0.1", resolve));
  untrusted = "https://127.0.0.1:" + tls.address().port + "/";
  app = await launch({ binary });
  driver = app.driver;
});

after(async () => {
  if (app) await app.close();
  if (web) (web.closeAllConnections(), web.close());
  if (tls) (tls.closeAllConnections(), tls.close());
});

async function open(url) {
  await driver.get(url);
  await until(driver, "the page at " + url, "return document.readyState === 'complete'");
}

test(
  "the window shows its page from the local scheme, with the init script run once",
  limit,
  async () => {
    await open("app://localhost/test/blank.html");
    assert.equal(await driver.getCurrentUrl(), "app://localhost/test/blank.html");
    assert.equal(await driver.findElement(By.id("p")).getText(), "blank");
    assert.deepEqual(
      await driver.executeScript(
        "return [window.__HOST_INIT__, window.__HOST_SAW_IPC__, window.__PAGE_SAW_INIT__]",
      ),
      [1, "object", 1],
      "the init script ran once, after the framework's page objects and before the page's scripts",
    );
    const png = await driver.takeScreenshot();
    assert.ok(Buffer.from(png, "base64").subarray(1, 4).toString() === "PNG");
  },
);

test("the embedded File Manager page loads with the framework's page objects", limit, async () => {
  await open("app://localhost/index.html");
  assert.equal(await driver.executeScript("return document.documentElement.className"), "native");
  assert.equal(
    await driver.executeScript("return document.documentElement.dataset.panel"),
    "file-manager",
  );
  // The style sheet came over the local scheme with its content type.
  const type = await driver.executeAsyncScript(
    "const done = arguments[0]; fetch('app://localhost/style.css')" +
      ".then(r => done(r.headers.get('content-type')), e => done(String(e)))",
  );
  assert.match(type, /^text\/css/);
  const elsewhere = await driver.executeAsyncScript(
    "const done = arguments[0]; fetch('app://elsewhere/style.css')" +
      ".then(() => done('answered'), () => done('refused'))",
  );
  assert.equal(elsewhere, "refused");
});

test(
  "the local scheme answers every path through its rule, bad escapes included",
  limit,
  async () => {
    await open("app://localhost/test/blank.html");
    // Each path's answer: its status and the title of the page it got.
    const answers = await driver.executeAsyncScript(
      `const done = arguments[1];
    const title = (text) => (/<title>([^<]*)<\\/title>/.exec(text) || [, "?"])[1];
    Promise.all(arguments[0].map((path) => fetch("app://localhost" + path).then(
      async (r) => r.status + " " + title(await r.text()), (e) => "refused: " + e)))
      .then(done);`,
      [
        "/test/blank%2Ehtml",
        "/test/%ff.html",
        "/%ff%fe",
        "/%c0%af",
        "/%",
        "/%zz",
        "/app.js%00",
        "/test/blank.html%00",
      ],
    );
    const fileManager =
      "200 " +
      (await driver.executeAsyncScript(`const done = arguments[0];
    fetch("app://localhost/index.html").then((r) => r.text())
      .then((t) => done(/<title>([^<]*)<\\/title>/.exec(t)[1]));`));
    assert.deepEqual(answers, [
      "200 blank", // escapes are decoded
      "200 replacement", // a byte that is not UTF-8 becomes U+FFFD
      fileManager, // and a path that then names no asset gets the File Manager page
      fileManager,
      fileManager, // a "%" that starts no escape stays as it is
      fileManager,
      fileManager, // a NUL is part of the name, not its end
      fileManager,
    ]);
  },
);

test("a page call goes through admission to the command and back", limit, async () => {
  await open("app://localhost/test/blank.html");
  assert.deepEqual(await invoke(driver, "host_echo", { a: [1, "ü"] }), { ok: { a: [1, "ü"] } });
  assert.deepEqual(await invoke(driver, "host_echo", { b: 2 }, "__SHELL__"), { ok: { b: 2 } });
  assert.deepEqual(await invoke(driver, "host_echo_later", { c: 3 }), { ok: { c: 3 } });
  assert.deepEqual(await invoke(driver, "plugin:app|name", {}), { ok: "Kelmo-file-manager" });
});

test("refusals and failures reach the page as error texts", limit, async () => {
  await open("app://localhost/test/blank.html");
  const cases = [
    ["host_drop", {}, "the command ended without an answer"],
    ["no_such_command", {}, "Command no_such_command not allowed by ACL"],
    ["plugin:window|set_size", {}, "Command plugin:window|set_size not allowed by ACL"],
    ["host_window_op", {}, null],
  ];
  for (const [cmd, args, text] of cases) {
    const answer = await invoke(driver, cmd, args);
    assert.ok(answer.err, cmd + " must fail");
    if (text) assert.equal(answer.err, text);
  }
  // The dispatcher does not take an admitted name it does not know.
  const grantedUnknown = await invoke(driver, "lumo_devtools", {});
  assert.equal(grantedUnknown.err, "Command lumo_devtools not found");
});

test("bad input gets an answer for every call and the program keeps running", limit, async () => {
  await open("app://localhost/test/blank.html");
  assert.deepEqual(await invoke(driver, "host_echo", 5), { ok: 5 });
  assert.deepEqual(await invoke(driver, "host_echo", "text"), { ok: "text" });
  const big = await driver.executeAsyncScript(`const done = arguments[0];
    const text = "x".repeat(10 * 1024 * 1024);
    window.__SHELL_IPC__.invoke("host_echo", { text }).then(
      (v) => done(v.text.length), (e) => done(String(e)));`);
  assert.equal(big, 10 * 1024 * 1024);
  const burst = await driver.executeAsyncScript(`const done = arguments[0];
    const calls = [];
    for (let i = 0; i < 3000; ++i)
      calls.push(window.__SHELL_IPC__.invoke(i % 3 ? "host_echo_later" : "nope", { i })
        .then((v) => v.i === i, (e) => e === "Command nope not allowed by ACL"));
    Promise.all(calls).then((all) => done(all.filter(Boolean).length));`);
  assert.equal(burst, 3000);
});

test("an event marked for another document never reaches the page", limit, async () => {
  // Each document records, in its own world, every event the bridge hands it.
  const LISTEN = `const done = arguments[0];
    window.__heard = [];
    document.addEventListener("__shell:event", (e) => window.__heard.push(JSON.parse(e.detail).payload));
    window.__SHELL__.event.listen("host-mark", () => {}).then(() => done("ok"), (e) => done(String(e)));`;
  const heard = () => driver.executeScript("return window.__heard");
  const marks = async () => (await invoke(driver, "host_listeners", { event: "host-mark" })).ok;
  const deliver = (mark, payload) =>
    invoke(driver, "host_deliver", { mark, event: "host-mark", payload });

  await open("app://localhost/test/blank.html");
  assert.equal(await driver.executeAsyncScript(LISTEN), "ok");
  const [first, ...others] = await marks();
  assert.match(first, /^[0-9a-f]{32}$/);
  assert.deepEqual(others, []);
  await open("app://localhost/test/child.html");
  assert.deepEqual(await marks(), [], "the new document inherits no listener");
  assert.equal(await driver.executeAsyncScript(LISTEN), "ok");
  const [second] = await marks();
  assert.notEqual(second, first);

  await deliver(first, "for the first document");
  await deliver("f".repeat(32), "for no document");
  await deliver(second, "for this one");
  // Deliveries keep their order: once the last is in, the others were seen.
  await waitFor("the event for this document", async () => (await heard()).length > 0);
  assert.deepEqual(await heard(), ["for this one"]);
});

test(
  "an event reaches a listening page, and no longer once it stops listening",
  limit,
  async () => {
    await open("app://localhost/test/blank.html");
    const got = await driver.executeAsyncScript(`const done = arguments[0];
    window.__SHELL__.event.listen("host-ping", (m) => done(m.payload)).then(() =>
      window.__SHELL__.core.invoke("host_emit", { event: "host-ping", payload: { n: 1, s: "'\\"</script>" } }));`);
    assert.deepEqual(got, { n: 1, s: "'\"</script>" });
    // Events arrive in the order they were sent: once the closing one is in,
    // the one sent before it would have been too.
    const after = await driver.executeAsyncScript(`const done = arguments[0];
    const events = window.__SHELL__.event;
    let seen = 0;
    let firstSeen, closingSeen;
    const first = new Promise((r) => (firstSeen = r));
    const closing = new Promise((r) => (closingSeen = r));
    Promise.all([
      events.listen("host-pong", () => { ++seen; firstSeen(); }),
      events.listen("host-pong-end", () => closingSeen()),
    ]).then(async ([stop]) => {
      await events.emit("host-pong", 1);
      await first;
      await stop();
      await events.emit("host-pong", 2);
      await events.emit("host-pong-end", 0);
      await closing;
      done(seen);
    });`);
    assert.equal(after, 1);
  },
);

// Waits until the one window besides the session's own has loaded its page,
// then comes back to the session's window.
async function otherWindowLoaded() {
  const main = await driver.getWindowHandle();
  let other;
  await waitFor("the other window", async () => {
    other = (await driver.getAllWindowHandles()).find((h) => h !== main);
    return other !== undefined;
  });
  await driver.switchTo().window(other);
  try {
    await until(driver, "the other window's page", "return document.readyState === 'complete'");
  } finally {
    await driver.switchTo().window(main);
  }
}

async function inFrame(selector, work) {
  await driver.switchTo().frame(await driver.findElement(By.css(selector)));
  try {
    return await work();
  } finally {
    await driver.switchTo().defaultContent();
  }
}

test("a child frame is judged by its own origin", limit, async () => {
  await open("app://localhost/test/frames.html");
  await until(driver, "the frames", "return document.querySelectorAll('iframe').length === 2");
  const same = await inFrame("#same", () => invoke(driver, "host_echo", { f: "same" }));
  assert.deepEqual(same, { ok: { f: "same" } });
  // The window's init script ran once in each frame, before the page.
  for (const frame of ["#same", "#foreign"])
    assert.equal(
      await inFrame(frame, () => driver.executeScript("return window.__HOST_INIT__")),
      1,
    );
  const opaque = await inFrame("#foreign", () => invoke(driver, "host_echo", { f: "data" }));
  assert.equal(opaque.err, "Command host_echo not allowed by ACL");

  await open("app://localhost/test/frames.html?foreign=" + encodeURIComponent(foreign));
  await inFrame("#foreign", async () => {
    await until(driver, "the foreign page", "return document.getElementById('p') !== null");
    for (const cmd of ["host_echo", "plugin:app|name"]) {
      const answer = await invoke(driver, cmd, {});
      assert.equal(answer.err, "Command " + cmd + " not allowed by ACL");
    }
  });
});

test("the page's own scripts cannot reach the native message handler", limit, async () => {
  await open("app://localhost/test/blank.html");
  const reach = await driver.executeScript(
    "return [typeof window.webkit, window.webkit && window.webkit.messageHandlers && typeof window.webkit.messageHandlers.__shell]",
  );
  assert.ok(reach[0] === "undefined" || reach[1] === "undefined", JSON.stringify(reach));
});

test("an answer whose records go ahead in parts arrives whole and in order", limit, async () => {
  await open("app://localhost/test/blank.html");
  const CALL = `const [args, done] = arguments;
    let parts = 0;
    document.addEventListener("__shell:part", () => parts++);
    window.__SHELL_IPC__.invoke("host_parts", args).then(
      (ok) => done({ ok, parts }), (err) => done({ err: String(err) }));`;
  // [records, records a part, ms between parts]
  for (const [count, perPart, pause] of [
    [40, 3, 4],
    [5000, 700, 0],
    [10, 20, 0],
  ]) {
    const got = await driver.executeAsyncScript(CALL, {
      count,
      per_part: perPart,
      pause_ms: pause,
    });
    const entries = Array.from({ length: count }, (_, n) => ({ n }));
    assert.deepEqual(got.ok, { entries }, `${count} records, ${perPart} a part`);
    if (pause) assert.ok(got.parts > 0, "parts reached the page before the answer");
  }
});

test("parts of a document's answer cannot be pulled by the document after it", limit, async () => {
  await open("app://localhost/test/blank.html");
  // The test plays the first document's bridge: a call under a token it
  // knows, whose first part waits while the answer is held back.
  const token = randomBytes(16).toString("hex");
  const call = JSON.stringify({ count: 10, per_part: 2, hold: true });
  const pull = `const h = window.webkit.messageHandlers;
    return await h.__shell_part.postMessage("${token}\\n" + location.href).then(
      (part) => "part " + part, (error) => "refused: " + error.message);`;
  const first = await invoke(driver, "host_bridge_eval", {
    script: `window.webkit.messageHandlers.__shell.postMessage(
      "${token}\\n${token}\\n" + location.href + "\\n900\\n\\"host_parts\\"\\n" + ${JSON.stringify(call)});
      ${pull}`,
  });
  assert.equal(first.ok, 'part {"id":900,"part":[["n"],0,1]}');
  await open("app://localhost/test/child.html");
  try {
    const later = await invoke(driver, "host_bridge_eval", { script: pull });
    assert.equal(later.ok, "refused: no such answer");
  } finally {
    await invoke(driver, "host_release", {});
  }
});

test("a top page of a foreign origin is refused", limit, async () => {
  await open(foreign);
  const answer = await invoke(driver, "host_echo", {});
  assert.equal(answer.err, "Command host_echo not allowed by ACL");
});

test("a failed navigation reports its status and can show a page of its own", limit, async () => {
  await open("app://localhost/test/blank.html");
  const closed = "http://127.0.0.1:" + (await freePort()) + "/";
  await invoke(driver, "host_navigate", { url: closed });
  const text = await until(
    driver,
    "the offline page",
    "const p = document.getElementById('offline'); return p && p.textContent",
  );
  assert.equal(text, "offline 12");
  await open("app://localhost/test/blank.html");
  const seen = await invoke(driver, "host_observations", {});
  assert.deepEqual(seen.ok.failure, { url: closed, status: 12, cancelled: false });
});

test("a certificate no authority signed fails with its own status", limit, async () => {
  await open("app://localhost/test/blank.html");
  await invoke(driver, "host_navigate", { url: untrusted });
  const text = await until(
    driver,
    "the offline page",
    "const p = document.getElementById('offline'); return p && p.textContent",
  );
  assert.equal(text, "offline 5");
});

test("a navigation replaced by another is reported as cancelled (14)", limit, async () => {
  // In a window of its own, so that no WebDriver command of the session
  // waits on the navigation that never finishes.
  await open("app://localhost/test/blank.html");
  const label = "private-4";
  // Made from a worker thread, which waits for the loop to build it.
  assert.deepEqual(
    await invoke(driver, "host_open_window", {
      label,
      url: "app://localhost/test/blank.html",
      from_worker: true,
    }),
    { ok: null },
  );
  await otherWindowLoaded();
  const slowAsked = new Promise((resolve) => (slowSeen = resolve));
  assert.deepEqual(await invoke(driver, "host_navigate", { label, url: slow }), { ok: null });
  await slowAsked; // the navigation is under way: the next one replaces it
  await invoke(driver, "host_navigate", { label, url: "app://localhost/test/child.html" });
  await waitFor("the cancelled navigation", async () => {
    const seen = await invoke(driver, "host_observations", { label });
    return seen.ok.failure !== undefined;
  });
  const seen = await invoke(driver, "host_observations", { label });
  assert.deepEqual(seen.ok.failure, { url: slow, status: 14, cancelled: true });
  await invoke(driver, "host_window_op", { label, op: "close" });
  await waitFor(
    "the window to close",
    async () => (await driver.getAllWindowHandles()).length === 1,
  );
});

test(
  "clearing browsing data empties local storage, also with a second view open",
  limit,
  async () => {
    await open("app://localhost/test/storage.html");
    await driver.executeScript("localStorage.setItem('k', 'v'); sessionStorage.setItem('s', 'v')");
    assert.deepEqual(
      await invoke(driver, "host_open_window", {
        label: "private-2",
        url: "app://localhost/test/storage.html",
      }),
      { ok: null },
    );
    const main = await driver.getWindowHandle();
    const second = (await driver.getAllWindowHandles()).find((h) => h !== main);
    assert.ok(second, "the second window is known to the session");
    await driver.switchTo().window(second);
    await until(driver, "the second page", "return document.readyState === 'complete'");
    assert.equal(await driver.executeScript("return localStorage.getItem('k')"), "v");
    await driver.switchTo().window(main);
    assert.deepEqual(await invoke(driver, "host_clear_data", {}), { ok: true });
    assert.equal(await driver.executeScript("return localStorage.getItem('k')"), null);
    await open("app://localhost/test/storage.html");
    assert.equal(await driver.executeScript("return localStorage.getItem('k')"), null);
    await driver.switchTo().window(second);
    assert.equal(await driver.executeScript("return localStorage.getItem('k')"), null);
    await driver.navigate().refresh();
    assert.equal(await driver.executeScript("return localStorage.getItem('k')"), null);
    await driver.switchTo().window(main);
    await invoke(driver, "host_window_op", { label: "private-2", op: "close" });
    await waitFor(
      "the second window to close",
      async () => (await driver.getAllWindowHandles()).length === 1,
    );
  },
);

test("window operations take effect under the window manager", limit, async () => {
  await open("app://localhost/test/blank.html");
  const query = async (name) => (await invoke(driver, "plugin:window|" + name, {})).ok;
  const op = (name, extra = {}) => invoke(driver, "host_window_op", { op: name, ...extra });
  const same = (a, b) => {
    try {
      assert.deepStrictEqual(a, b);
      return true;
    } catch (_) {
      return false;
    }
  };
  const eventually = (what, name, value) =>
    waitFor(what, async () => same(await query(name), value));

  await op("size", { width: 900, height: 640 });
  await eventually("the new size", "inner_size", { width: 900, height: 640 });
  await op("maximize");
  await eventually("maximized", "is_maximized", true);
  await op("unmaximize");
  await eventually("unmaximized", "is_maximized", false);
  await op("fullscreen");
  await eventually("fullscreen", "is_fullscreen", true);
  await op("unfullscreen");
  await eventually("windowed", "is_fullscreen", false);
  await op("ontop");
  await eventually("on top", "is_always_on_top", true);
  await op("notontop");
  await op("frameless");
  await eventually("frameless", "is_decorated", false);
  await op("framed");
  await eventually("framed", "is_decorated", true);
  // Asked from a worker thread: the operations hop to the GTK main loop.
  await op("maximize", { from_worker: true });
  await eventually("maximized from a worker", "is_maximized", true);
  await op("unmaximize", { from_worker: true });
  await eventually("unmaximized from a worker", "is_maximized", false);
  await op("focus");
  await waitFor(
    "a focus event",
    async () => (await invoke(driver, "host_observations", {})).ok.focused > 0,
  );
  assert.equal(await query("title"), "Kelmo GTK host");
  // The display's monitors, in the shape the page API reads.
  const monitorKeys = ["name", "position", "scaleFactor", "size"];
  const monitors = await query("available_monitors");
  assert.ok(monitors.length >= 1, JSON.stringify(monitors));
  for (const monitor of monitors) assert.deepEqual(Object.keys(monitor).sort(), monitorKeys);
  const current = await query("current_monitor");
  assert.deepEqual(Object.keys(current).sort(), monitorKeys);
  assert.ok(
    monitors.some((monitor) => same(monitor, current)),
    JSON.stringify({ current, monitors }),
  );
  const primary = await query("primary_monitor");
  if (primary !== null) assert.deepEqual(Object.keys(primary).sort(), monitorKeys);
  assert.equal(await query("scale_factor"), current.scaleFactor);
});

function xdotool(...args) {
  return execFileSync("xdotool", args.map(String), {
    env: { ...process.env, DISPLAY: app.env.DISPLAY },
    timeout: 15000,
  }).toString();
}

// Where the window titled `name` is on the screen, and how big it is.
function geometry(name) {
  const id = xdotool("search", "--name", "^" + name + "$")
    .trim()
    .split("\n")[0];
  const shell = Object.fromEntries(
    xdotool("getwindowgeometry", "--shell", id)
      .trim()
      .split("\n")
      .map((line) => line.split("=")),
  );
  return {
    x: Number(shell.X),
    y: Number(shell.Y),
    width: Number(shell.WIDTH),
    height: Number(shell.HEIGHT),
  };
}

// Waits until the drag source is shown at the top left and the window
// titled `title` has the size asked for, about the middle of the screen
// (its frame puts it a little off), where the drag will look for them.
async function windowsInPlace(title, width, height) {
  const [screenWidth, screenHeight] = xdotool("getdisplaygeometry").trim().split(" ").map(Number);
  const near = (a, b) => Math.abs(a - b) <= 40;
  await waitFor("the windows to be in place", () => {
    try {
      const source = geometry("kelmo drag source");
      const target = geometry(title);
      return (
        near(source.x, 0) &&
        near(source.y, 0) &&
        target.width === width &&
        target.height === height &&
        near(target.x + width / 2, screenWidth / 2) &&
        near(target.y + height / 2, screenHeight / 2)
      );
    } catch (_) {
      return false; // not shown yet
    }
  });
}

// Drags with the real pointer (xdotool over XTest) from the host's plain GTK
// drag source at the top left to the middle of the window titled `title`.
function dragFromSourceTo(title) {
  const from = geometry("kelmo drag source");
  const to = geometry(title);
  const [sx, sy] = [from.x + from.width / 2, from.y + from.height / 2].map(Math.round);
  const [tx, ty] = [to.x + to.width / 2, to.y + to.height / 2].map(Math.round);
  xdotool(
    "mousemove",
    sx,
    sy,
    "sleep",
    0.2,
    "mousedown",
    1,
    "sleep",
    0.2,
    "mousemove",
    sx + 30,
    sy + 30,
    "sleep",
    0.2,
    "mousemove",
    tx - 40,
    ty - 40,
    "sleep",
    0.2,
    "mousemove",
    tx,
    ty,
    "sleep",
    0.4,
    "mouseup",
    1,
    "sleep",
    0.3,
  );
}

// Two real files to drag, one in a folder with a blank in its name.
function dropFiles() {
  const folder = join(app.env.HOME, "kelmo drop");
  mkdirSync(folder, { recursive: true });
  const files = [join(folder, "a.txt"), join(app.env.HOME, "b.png")];
  for (const file of files) writeFileSync(file, "x");
  return files;
}

test(
  "files dropped from outside come to the page as paths, not as a drop on the page",
  limit,
  async () => {
    await open("app://localhost/test/blank.html");
    await invoke(driver, "host_window_op", { op: "size", width: 800, height: 600 });
    await invoke(driver, "host_window_op", { op: "center" });
    const files = dropFiles();
    assert.deepEqual(await invoke(driver, "host_drag_source", { paths: files }), { ok: null });
    await driver.executeAsyncScript(`const done = arguments[0];
    window.__dropped = null;
    window.__domDrops = 0;
    document.addEventListener("dragover", (e) => e.preventDefault());
    document.addEventListener("drop", (e) => { e.preventDefault(); ++window.__domDrops; });
    window.__SHELL__.event.listen("shell://drag-drop", (m) => { window.__dropped = m.payload; }).then(() => done());`);
    await windowsInPlace("Kelmo GTK host", 800, 600);
    dragFromSourceTo("Kelmo GTK host");
    const dropped = await until(driver, "the drop event", "return window.__dropped");
    assert.deepEqual(dropped.paths, files);
    assert.equal(typeof dropped.position.x, "number");
    assert.equal(await driver.executeScript("return window.__domDrops"), 0);
    assert.equal(await driver.getCurrentUrl(), "app://localhost/test/blank.html");
  },
);

test(
  "with the file-drop switch off, dropped files reach the page's own handlers",
  limit,
  async () => {
    await open("app://localhost/test/blank.html");
    const label = "private-5";
    await invoke(driver, "host_drag_source", { paths: dropFiles() });
    await invoke(driver, "host_open_window", {
      label,
      url: "app://localhost/test/blank.html",
      file_drop: false,
    });
    await invoke(driver, "host_window_op", { label, op: "size", width: 700, height: 500 });
    await invoke(driver, "host_window_op", { label, op: "center" });
    const main = await driver.getWindowHandle();
    const other = (await driver.getAllWindowHandles()).find((h) => h !== main);
    await driver.switchTo().window(other);
    try {
      await until(
        driver,
        "the page",
        "return document.readyState === 'complete' && !!window.__SHELL__",
      );
      await driver.executeAsyncScript(`const done = arguments[0];
      window.__dropped = null;
      window.__domDrop = null;
      document.addEventListener("dragover", (e) => e.preventDefault());
      document.addEventListener("drop", (e) => {
        e.preventDefault();
        window.__domDrop = Array.from(e.dataTransfer.types);
      });
      window.__SHELL__.event.listen("shell://drag-drop", (m) => { window.__dropped = m.payload; }).then(() => done());`);
      await windowsInPlace(label, 700, 500);
      dragFromSourceTo(label);
      // What WebKit puts in the page's drop is WebKit's; the drop is the page's.
      const types = await until(driver, "the page's drop", "return window.__domDrop");
      assert.ok(types.includes("text/uri-list"), JSON.stringify(types));
      assert.equal(await driver.executeScript("return window.__dropped"), null);
    } finally {
      await driver.switchTo().window(main);
      await invoke(driver, "host_window_op", { label, op: "close" });
      await waitFor(
        "the window to close",
        async () => (await driver.getAllWindowHandles()).length === 1,
      );
    }
  },
);

test("an answer for a window that is gone is dropped without harm", limit, async () => {
  await open("app://localhost/test/blank.html");
  await invoke(driver, "host_open_window", {
    label: "private-3",
    url: "app://localhost/test/blank.html",
  });
  const main = await driver.getWindowHandle();
  const handles = await driver.getAllWindowHandles();
  const other = handles.find((h) => h !== main);
  assert.ok(other, "the second window is known to the session");
  await driver.switchTo().window(other);
  await until(driver, "the second page", "return !!window.__SHELL_IPC__");
  // The call goes out after the script has returned: the window closes at
  // once, and WebDriver must not be left waiting for a script result there.
  await driver.executeScript(
    "setTimeout(() => window.__SHELL_IPC__.invoke('host_close_later', {}), 100)",
  );
  await driver.switchTo().window(main);
  await waitFor(
    "the second window to close",
    async () => (await driver.getAllWindowHandles()).length === 1,
  );
  await waitFor(
    "the late answer",
    async () =>
      (await invoke(driver, "host_observations", { label: "private-3" })).ok.answered_late,
  );
  assert.deepEqual(await invoke(driver, "host_echo", { alive: true }), { ok: { alive: true } });
});
