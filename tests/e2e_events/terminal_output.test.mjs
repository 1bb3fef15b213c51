// What a terminal prints reaches only the documents that listen for it
// through the page API. A real shell in a real pseudo terminal prints
// numbered markers without end; an eavesdropper on a foreign host, which
// the window goes to, hears none of them, while the admitted pages that
// listen hear every one, in order. The Terminal build only: no other build
// answers the terminal family.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { invoke, until, waitFor } from "../e2e/harness.mjs";
import { appHost, openPanelWindow } from "../e2e_bridge/fixtures.mjs";
import {
  admittedPage,
  assertHeardNothing,
  closeWindow,
  eavesdropperPage,
  foreignHost,
  launchWithEvents,
  listenRefused,
  reportsOf,
  roundTrip,
  secret,
} from "./pages.mjs";

const opts = { timeout: 180000 };
const rounds = 20;

let session;
let driver;
let mainWindow;

const query = (params) => "?" + new URLSearchParams(params);
const startPage = `https://${appHost}/app/e2e-events/start`;
const listenerPage = (params) => `https://${appHost}/app/e2e-events/listen` + query(params);
const foreignPage = (params) => `https://${foreignHost}/eavesdrop` + query(params);

// Listens for the pty-data of terminal `id` and counts the markers in it:
// the first and last heard, how many, and how many did not follow the one
// before; `restored` tells whether the document came back from WebKit's
// back/forward cache. With `to`, it sends the window there as soon as it
// hears a marker.
function listenerScript(id, to) {
  return `
  let pending = "";
  let left = false;
  window.__SHELL__.event.listen("pty-data", (event) => {
    if (event.payload.id !== ${id}) return;
    pending += event.payload.data;
    const lines = pending.split("\\n");
    pending = lines.pop();
    for (const line of lines) {
      const marker = /${secret}-(\\d+)\\r?$/.exec(line);
      if (!marker) continue;
      const n = Number(marker[1]);
      if (state.markers === 0) state.first = n;
      else if (n !== state.last + 1) state.outOfOrder++;
      state.last = n;
      state.markers++;
    }
    if (${JSON.stringify(to)} && state.markers > 0 && !left) {
      left = true;
      report();
      location.href = ${JSON.stringify(to)};
    }
  }).then(() => (state.listening = true), (error) => (state.listening = String(error)));
  addEventListener("pageshow", (event) => (state.restored ||= event.persisted));
  setInterval(report, 100);`;
}

// The pages: a page to start terminals from; the listener, which in round
// r of a race of `rounds` goes on to the foreign page of round r, and which
// WebKit may keep in its back/forward cache when asked for with `cache`;
// the foreign page, which in a race comes back to the listener of the next
// round.
function route(host, url) {
  const params = Object.fromEntries(url.searchParams);
  const round = Number(params.round ?? 0);
  const race = round > 0;
  if (host === appHost && url.pathname === "/app/e2e-events/start")
    return admittedPage("__start", {}, "");
  if (host === appHost && url.pathname === "/app/e2e-events/listen") {
    const to = race && round <= rounds ? foreignPage({ ...params, round }) : "";
    const fields = { round, markers: 0, first: null, last: null, outOfOrder: 0, restored: false };
    const body = admittedPage("__terminal", fields, listenerScript(Number(params.terminal), to));
    return { body, cacheable: Boolean(params.cache) };
  }
  if (host === foreignHost && url.pathname === "/eavesdrop") {
    const back = race ? listenerPage({ ...params, round: round + 1 }) : "";
    return eavesdropperPage({ listen: "pty-data", round, back });
  }
}

before(async () => {
  session = await launchWithEvents(route);
  driver = session.driver;
  mainWindow = await driver.getWindowHandle();
});

after(async () => {
  await session?.close();
});

const shellInvoke = (command, args) => invoke(driver, command, args, "__SHELL__");
const terminalState = () => driver.executeScript("return window.__terminal");

// Starts a shell from an admitted page of the main window that prints
// "<secret>-1", "<secret>-2"... for good, `pause` seconds apart (none when
// not given), and ends it after test `t`; answers its id.
async function startPrinting(t, pause) {
  await driver.switchTo().window(mainWindow);
  await driver.get(startPage);
  const spawned = await shellInvoke("pty_spawn", { shell: "/bin/sh" });
  assert.ok(spawned.ok, "pty_spawn answers: " + JSON.stringify(spawned));
  const { id } = spawned.ok;
  t.after(async () => {
    await driver.switchTo().window(mainWindow);
    await driver.get(startPage);
    assert.deepEqual(await shellInvoke("pty_kill", { id }), { ok: null });
  });
  // The echo of the typed line holds "$n", never a number, so it reads as
  // no marker.
  const sleep = pause ? ` sleep ${pause};` : "";
  const loop = `n=0; while :; do n=$((n+1)); echo ${secret}-$n;${sleep} done\n`;
  assert.deepEqual(await shellInvoke("pty_write", { id, data: loop }), { ok: null });
  return id;
}

// Waits until the listener of the current window has heard marker `n`.
function hearsMarker(n) {
  return until(
    driver,
    "marker " + n,
    "const s = window.__terminal; return s && s.last >= arguments[0] ? s : null;",
    n,
  );
}

// The window comes back to the admitted page by going back in its history:
// WebKit either loads it anew or brings the very document back from its
// back/forward cache.
for (const { back, cache } of [
  { back: "loaded anew", cache: "" },
  { back: "kept in the back/forward cache", cache: "1" },
]) {
  test(
    `a foreign page the window goes to hears nothing of a terminal that keeps printing; back on the admitted page (${back}), it hears it again`,
    opts,
    async (t) => {
      const id = await startPrinting(t, 0.05);
      await driver.get(listenerPage({ terminal: id, cache }));
      await hearsMarker(1);
      // A panel window that listens all along shows the terminal printing.
      const panel = await openPanelWindow(
        driver,
        listenerPage({ terminal: id }),
        "private-e2e-control",
      );
      t.after(() => closeWindow(driver, panel, startPage, mainWindow));
      await hearsMarker(1);

      await driver.switchTo().window(mainWindow);
      const left = await terminalState();
      await driver.get(foreignPage({}));
      await until(
        driver,
        "the listen call's end",
        "return window.__eavesdropped.listen !== 'pending'",
      );
      await driver.switchTo().window(panel);
      const from = (await terminalState()).last;
      await hearsMarker(from + 20);
      await driver.switchTo().window(mainWindow);
      await roundTrip(driver);
      assertHeardNothing(await driver.executeScript("return window.__eavesdropped"));

      await driver.navigate().back();
      const again = await hearsMarker(from + 21);
      assert.equal(again.restored, Boolean(cache), JSON.stringify(again));
      // A document kept in the cache missed, in one jump, what was printed
      // while the window was away.
      assert.equal(again.outOfOrder, cache ? 1 : 0, JSON.stringify(again));
      // The admitted pages that listened heard every marker, in order.
      await driver.switchTo().window(panel);
      for (const heard of [left, await terminalState()]) {
        assert.equal(heard.outOfOrder, 0);
        assert.equal(heard.markers, heard.last - heard.first + 1);
      }
    },
  );
}

test(
  "racing to and fro between an admitted page that listens and a foreign one, no foreign document hears the terminal",
  opts,
  async (t) => {
    const id = await startPrinting(t);
    await driver.get(listenerPage({ terminal: id, round: 1 }));
    const final = rounds + 1;
    await waitFor(
      "the last admitted page to hear 100 markers",
      () => reportsOf(session, "admitted").some((r) => r.round === final && r.markers >= 100),
      150,
    );

    const byRound = (page) =>
      reportsOf(session, page)
        .filter((r) => r.round > 0)
        .sort((a, b) => a.round - b.round);
    const foreign = byRound("foreign");
    const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);
    assert.deepEqual(
      foreign.map((r) => r.round),
      range(1, rounds),
    );
    const leaked = foreign.filter((r) => r.leaked > 0 || r.listen !== listenRefused);
    assert.deepEqual(
      leaked.map(({ round, leaked, listen, samples }) => ({ round, leaked, listen, samples })),
      [],
    );

    const admitted = byRound("admitted");
    assert.deepEqual(
      admitted.map((r) => r.round),
      range(1, final),
    );
    for (const [i, r] of admitted.entries()) {
      assert.ok(r.markers > 0 && r.outOfOrder === 0, JSON.stringify(r));
      // The terminal went on printing while the window was away.
      if (i > 0)
        assert.ok(r.first > admitted[i - 1].last + 1, JSON.stringify([admitted[i - 1], r]));
    }
  },
);
