// The real program end to end: kelmo-file-manager under Xvfb + openbox,
// driven through its embedded File Manager page by WebKitWebDriver.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { By } from "selenium-webdriver";
import { launch, invoke, until, waitFor } from "./harness.mjs";

const binary = process.env.KELMO_PROGRAM;
let app;
let driver;
let web;
let foreign;

before(async () => {
  assert.ok(binary, "KELMO_PROGRAM names the program");
  web = createServer((request, response) => {
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.end("<!doctype html><title>foreign</title><p id='p'>foreign page</p>");
  });
  await new Promise((resolve) => web.listen(0, "127.0.0.1", resolve));
  foreign = "http://127.0.0.1:" + web.address().port + "/";
  app = await launch({ binary, env: { KELMO_SHARED_SIGNIN: "0" } });
  driver = app.driver;
});

after(async () => {
  if (app) await app.close();
  if (web) web.close();
});

const opts = { timeout: 60000 };

test(
  "the main window shows the embedded File Manager page from the local scheme",
  opts,
  async () => {
    assert.equal(await driver.getCurrentUrl(), "app://localhost/index.html");
    assert.equal(await driver.executeScript("return document.documentElement.className"), "native");
    assert.equal(await driver.executeScript("return window.__KELMO_DESKTOP__"), true);
    // The page reports ready, the splash closes and the main window shows.
    await waitFor("the splash to close", async () => {
      const windows = await invoke(driver, "plugin:window|get_all_windows", {});
      return JSON.stringify(windows.ok) === '["main"]';
    });
    assert.deepEqual(await invoke(driver, "plugin:window|is_visible", {}), { ok: true });
    const png = Buffer.from(await driver.takeScreenshot(), "base64");
    assert.equal(png.subarray(1, 4).toString(), "PNG");
  },
);

test("a page call goes through admission to a command and back", opts, async () => {
  const folder = join(app.env.HOME, "listing");
  mkdirSync(join(folder, "sub"), { recursive: true });
  writeFileSync(join(folder, "a.txt"), "hello");
  const answer = await invoke(driver, "fm_list", { path: folder }, "__SHELL__");
  assert.ok(answer.ok, JSON.stringify(answer));
  assert.equal(answer.ok.path, folder);
  assert.deepEqual(
    answer.ok.entries.map((e) => e.name),
    ["sub", "a.txt"],
  );
  const gated = await invoke(driver, "pty_spawn", {});
  assert.ok(gated.err && !gated.err.includes("not allowed by ACL"), gated.err);
});

test("an event reaches a listening page", opts, async () => {
  const payload = await driver.executeAsyncScript(`const done = arguments[0];
    window.__SHELL__.event.listen("e2e-ping", (m) => done(m.payload))
      .then(() => window.__SHELL__.event.emit("e2e-ping", { n: 7 }))
      .catch((e) => done("failed: " + e));`);
  assert.deepEqual(payload, { n: 7 });
});

test("a child frame of a foreign origin is refused", opts, async () => {
  await driver.executeScript(
    "const f = document.createElement('iframe'); f.id = 'e2e-foreign'; f.src = arguments[0];" +
      "document.body.appendChild(f);",
    foreign,
  );
  await driver.switchTo().frame(await driver.findElement(By.id("e2e-foreign")));
  try {
    await until(driver, "the foreign page", "return document.getElementById('p') !== null");
    for (const cmd of ["fm_list", "kelmo_app_ready", "plugin:app|version"]) {
      const answer = await invoke(driver, cmd, { path: "/" });
      assert.equal(answer.err, "Command " + cmd + " not allowed by ACL");
    }
  } finally {
    await driver.switchTo().defaultContent();
    await driver.executeScript("document.getElementById('e2e-foreign').remove()");
  }
  // The top page itself is still admitted.
  assert.deepEqual(await invoke(driver, "plugin:app|version", {}), { ok: "1.0.0" });
});

test("clicking the page's Up button lists the parent folder", opts, async () => {
  const lastCrumb =
    "const c = document.querySelectorAll('#crumbs button.crumb'); return c.length ? c[c.length - 1].dataset.path : null";
  const start = await until(driver, "the first listing", lastCrumb);
  await driver.findElement(By.id("up")).click();
  await waitFor(
    "the parent listing",
    async () => (await driver.executeScript(lastCrumb)) === dirname(start),
  );
});
