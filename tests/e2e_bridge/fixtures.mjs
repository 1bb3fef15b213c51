// What the bridge's end-to-end tests share: the platform's names from the
// build, stand-in programs first on PATH, a recorder that pages of the
// stand-in platform web carry, and the program launched against that web.
import assert from "node:assert/strict";
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { invoke, launch, until, waitFor } from "../e2e/harness.mjs";
import { makeCertificate, startPlatformWeb } from "./platform_web.mjs";

export const binary = process.env.KELMO_PROGRAM;
export const domain = process.env.KELMO_PLATFORM_DOMAIN;
export const appHost = process.env.KELMO_APP_HOST;

// Writes an executable shell script `name` into `folder`.
export function standIn(folder, name, body) {
  const file = join(folder, name);
  writeFileSync(file, "#!/bin/sh\n" + body);
  chmodSync(file, 0o755);
  return file;
}

// Speech is there: stand-ins in `folder` where which finds spd-say, which
// records each call as one line of bracketed arguments. Answers a function
// that reads what spd-say has recorded so far.
export function speechStandIns(folder) {
  const log = join(folder, "spd-say.log");
  standIn(folder, "which", `[ "$1" = spd-say ] && { echo '${folder}/spd-say'; exit 0; }\nexit 1\n`);
  standIn(folder, "spd-say", `{ for a in "$@"; do printf '[%s]' "$a"; done; echo; } >> '${log}'\n`);
  return () => {
    try {
      return readFileSync(log, "utf8");
    } catch {
      return "";
    }
  };
}

// Makes `program` (a script of `folder`) the default application of the
// content `types` on the desktop of the program's environment `env`, the way
// a desktop records the user's choice: a desktop entry and a mimeapps.list.
export function defaultApplication(env, folder, program, types) {
  const entries = join(env.XDG_DATA_HOME, "applications");
  mkdirSync(entries, { recursive: true });
  mkdirSync(env.XDG_CONFIG_HOME, { recursive: true });
  writeFileSync(
    join(entries, "kelmo-test-opener.desktop"),
    "[Desktop Entry]\nType=Application\nName=Test opener\n" +
      `Exec=${join(folder, program)} %f\nMimeType=${types.join(";")};\n`,
  );
  writeFileSync(
    join(env.XDG_CONFIG_HOME, "mimeapps.list"),
    "[Default Applications]\n" +
      types.map((type) => type + "=kelmo-test-opener.desktop\n").join(""),
  );
}

// Runs in a page before its own scripts: records, in window.__kelmoCalls,
// every command the page's documents send to the shell (the framework's page
// objects send each call as a "__shell:call" DOM event and get the answer as
// a "__shell:reply" one) and, in window.__kelmoMessages, every window
// message. Chunk data is recorded as its byte count.
export const recorder = `<script>
(function () {
  const calls = (window.__kelmoCalls = []);
  const byId = new Map();
  const byteCount = (text) => (text.length / 4) * 3 - (text.match(/=*$/)[0].length);
  addEventListener("__shell:call", (event) => {
    const [id, cmd, args] = String(event.detail).split("\\n");
    if (byId.has(id)) return; // a call queued before the bridge listened is sent again
    const parsed = JSON.parse(args);
    if (parsed && typeof parsed.data === "string") parsed.data = byteCount(parsed.data);
    const call = { cmd: JSON.parse(cmd), args: parsed };
    byId.set(id, call);
    calls.push(call);
  }, true);
  addEventListener("__shell:reply", (event) => {
    const answer = JSON.parse(event.detail);
    const call = byId.get(String(answer.id));
    if (call) call.answer = "err" in answer ? { err: answer.err } : { ok: answer.ok };
  }, true);
  window.__kelmoMessages = [];
  addEventListener("message", (event) => window.__kelmoMessages.push(event.data));
})();
</script>`;

export function page(title, body = "") {
  return `<!doctype html><meta charset="utf-8"><title>${title}</title>${recorder}${body}`;
}

// The recorded calls of the current document once a call of `cmd` has its answer.
export function answered(driver, cmd) {
  return until(
    driver,
    "the answer to " + cmd,
    `const calls = window.__kelmoCalls;
     return calls && calls.some((c) => c.cmd === arguments[0] && c.answer) ? calls : null;`,
    cmd,
  );
}

// Opens a panel window on `url` (an address on the app host) from the
// page of the driver's current window, with `label` when given, switches to
// it and answers its handle.
export async function openPanelWindow(driver, url, label) {
  const known = new Set(await driver.getAllWindowHandles());
  const args = { url };
  if (label) args.label = label;
  assert.deepEqual(await invoke(driver, "kelmo_open_window", args), { ok: null });
  let handle;
  await waitFor("the panel window", async () => {
    handle = (await driver.getAllWindowHandles()).find((h) => !known.has(h));
    return Boolean(handle);
  });
  await driver.switchTo().window(handle);
  return handle;
}

// Starts the stand-in platform web (requests go to `handler`; it also
// serves the `foreignHosts`, outside the platform) and the program against
// it, with `bin` first on PATH and a private TMPDIR.
// Answers { driver, env, web, tmp, close }.
export async function launchAgainstPlatformWeb(handler, bin, foreignHosts = []) {
  assert.ok(binary, "KELMO_PROGRAM names the program");
  assert.ok(domain && appHost, "KELMO_PLATFORM_DOMAIN and KELMO_APP_HOST name the platform");
  const work = mkdtempSync(join(tmpdir(), "kelmo-e2e-bridge-"));
  const tmp = join(work, "tmp");
  mkdirSync(tmp);
  const web = await startPlatformWeb(makeCertificate(work, domain, foreignHosts), handler);
  const proxy = "http://" + web.proxy;
  let app;
  try {
    app = await launch({
      binary,
      env: {
        KELMO_SHARED_SIGNIN: "0",
        PATH: bin + ":" + process.env.PATH,
        TMPDIR: tmp,
        // Every https request of the program goes to the stand-in web; the
        // driver's own connection to the program stays direct.
        https_proxy: proxy,
        HTTPS_PROXY: proxy,
        http_proxy: null,
        HTTP_PROXY: null,
        all_proxy: null,
        ALL_PROXY: null,
        no_proxy: "127.0.0.1,localhost",
        NO_PROXY: "127.0.0.1,localhost",
        // No desktop's own proxy settings.
        XDG_CURRENT_DESKTOP: null,
        DESKTOP_SESSION: null,
      },
      // The stand-in web's certificate is its own.
      capabilities: { acceptInsecureCerts: true },
    });
  } catch (error) {
    web.close();
    rmSync(work, { recursive: true, force: true });
    throw error;
  }
  await app.driver.manage().setTimeouts({ script: 30000 });
  return {
    driver: app.driver,
    env: app.env,
    web,
    tmp,
    async close() {
      await app.close();
      web.close();
      rmSync(work, { recursive: true, force: true });
    },
  };
}
