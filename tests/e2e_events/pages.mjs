// What the event tests share: the stand-in platform web with an eavesdropper
// on a foreign host, the reports every page of it sends to the stand-in
// server, and the program launched against that web.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { waitFor } from "../e2e/harness.mjs";
import { launchAgainstPlatformWeb } from "../e2e_bridge/fixtures.mjs";

export const foreignHost = "elsewhere.test";
// Every payload the tests make up carries it, so that a page can tell one
// whatever the event that brings it is called.
export const secret = "e2e-secret";

// How the page API answers a foreign page's listen call.
export const listenRefused = "Command plugin:event|listen not allowed by ACL";

// The DOM events by which the framework's page objects and the bridge
// speak: any of them could carry an event's payload to a page that listens.
const shellEventNames = [
  "__shell:event",
  "__shell:reply",
  "__shell:part",
  "__shell:ready",
  "__shell:call",
];

// The part every page script begins with: `state`, kept as
// window[`global`], and `report()`, which sends it to the stand-in server
// by a beacon (one that still leaves as the document goes), numbered so
// that the server keeps the last one sent.
function reporter(global, fields) {
  return `const state = (window[${JSON.stringify(global)}] = {
    doc: crypto.randomUUID(), seq: 0, ...${JSON.stringify(fields)} });
  const report = () => {
    state.seq++;
    navigator.sendBeacon("/report", JSON.stringify(state));
  };
  addEventListener("pagehide", report);`;
}

// A foreign page that, from the top of its head, records every shell DOM
// event that carries a payload (all of "__shell:event", any other that
// holds a payload or the tests' secret) on the window and the document, in
// both phases, and asks the page API to listen for `listen`. Its state is
// window.__eavesdropped: `leaked` counts what it heard, `samples` shows the
// first few, `listen` tells how the listen call ended. It reports every
// 100 ms; with `back`, it sends the window there a short while after its
// listen call ended.
export function eavesdropperPage({ listen, round = 0, back = "" }) {
  return `<!doctype html><html><head><meta charset="utf-8"><script>
(function () {
  ${reporter("__eavesdropped", { page: "foreign", round, leaked: 0, samples: [], listen: "pending" })}
  const leak = (what) => {
    state.leaked++;
    if (state.samples.length < 3) state.samples.push(what.slice(0, 300));
  };
  const seen = new WeakSet();
  const hear = (event) => {
    if (seen.has(event)) return;
    seen.add(event);
    const detail = typeof event.detail === "string" ? event.detail : JSON.stringify(event.detail);
    const carries = event.type === "__shell:event" ||
      (typeof detail === "string" && (detail.includes('"payload"') || detail.includes(${JSON.stringify(secret)})));
    if (carries) leak(event.type + " " + detail);
  };
  for (const name of ${JSON.stringify(shellEventNames)})
    for (const target of [window, document])
      for (const capture of [true, false]) target.addEventListener(name, hear, capture);
  setInterval(report, 100);
  report();
  window.__SHELL__.event
    .listen(${JSON.stringify(listen)}, (event) => leak("handler " + JSON.stringify(event)))
    .then(() => (state.listen = "listening"), (error) => (state.listen = String(error)))
    .then(() => {
      report();
      if (${JSON.stringify(back)}) setTimeout(() => (location.href = ${JSON.stringify(back)}), 200);
    });
})();
</script><title>elsewhere</title></head><body>elsewhere</body></html>`;
}

// Fails unless the eavesdropper's state shows it heard nothing and was
// refused its listen call.
export function assertHeardNothing(eavesdropped) {
  assert.equal(eavesdropped.leaked, 0, "heard: " + JSON.stringify(eavesdropped.samples));
  assert.equal(eavesdropped.listen, listenRefused);
}

// An admitted page: `script` runs at the top of its head with `state` and
// `report` of a reporter kept as window[`global`] with `fields`.
export function admittedPage(global, fields, script) {
  return `<!doctype html><html><head><meta charset="utf-8"><script>
(function () {
  ${reporter(global, { page: "admitted", ...fields })}
  ${script}
})();
</script><title>admitted</title></head><body>admitted</body></html>`;
}

function collect(request, reports, response) {
  let body = "";
  request.on("data", (chunk) => (body += chunk));
  request.on("end", () => {
    const report = JSON.parse(body);
    const known = reports.get(report.doc);
    if (!known || known.seq < report.seq) reports.set(report.doc, report);
    response.writeHead(204).end();
  });
}

// Starts the stand-in web, whose pages `route(host, url)` answers (an HTML
// text or a Buffer, never kept by WebKit; { body, cacheable: true } for a
// page that WebKit may keep in its back/forward cache; nothing for a 404),
// and the program against it. Answers the session of
// launchAgainstPlatformWeb with `reports`: the last report of every
// document, by its id.
export async function launchWithEvents(route) {
  const reports = new Map();
  const handler = (request, response) => {
    const host = String(request.headers.host).split(":")[0];
    const url = new URL(request.url, "https://" + host);
    if (request.method === "POST" && url.pathname === "/report")
      return collect(request, reports, response);
    const answer = route(host, url);
    if (answer === undefined) return response.writeHead(404).end();
    const { body, cacheable } = answer.body === undefined ? { body: answer } : answer;
    const type = Buffer.isBuffer(body) ? "application/octet-stream" : "text/html; charset=utf-8";
    const headers = { "Content-Type": type };
    if (!cacheable) headers["Cache-Control"] = "no-store";
    response.writeHead(200, headers);
    response.end(body);
  };
  // Nothing of the tests' own goes first on PATH.
  const bin = mkdtempSync(join(tmpdir(), "kelmo-e2e-events-bin-"));
  try {
    const session = await launchAgainstPlatformWeb(handler, bin, [foreignHost]);
    return {
      ...session,
      reports,
      async close() {
        await session.close();
        rmSync(bin, { recursive: true, force: true });
      },
    };
  } catch (error) {
    rmSync(bin, { recursive: true, force: true });
    throw error;
  }
}

// The reports of the documents of `page` ("foreign" or "admitted").
export function reportsOf(session, page) {
  return [...session.reports.values()].filter((report) => report.page === page);
}

// A call through the page API from the driver's current document, waited
// for, admitted or refused: the shell answers it after the events it had
// already sent to the window, and WebKit hands both to the document in the
// order they were sent.
export function roundTrip(driver) {
  return driver.executeAsyncScript(`const done = arguments[0];
    window.__SHELL__.app.getVersion().then(() => done(), () => done());`);
}

// Closes window `handle` through the shell, from the admitted page `url`
// (WebDriver's own close takes the page away but not the program's window,
// which goes on being sent events), and switches to window `next`.
export async function closeWindow(driver, handle, url, next) {
  await driver.switchTo().window(handle);
  await driver.get(url);
  // The window may be gone before the answer comes: none is waited for.
  await driver.executeScript('window.__SHELL__.core.invoke("kelmo_window_ctl", { op: "close" })');
  await waitFor(
    "the window to close",
    async () => !(await driver.getAllWindowHandles()).includes(handle),
  );
  await driver.switchTo().window(next);
}
