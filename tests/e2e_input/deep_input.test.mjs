// Deep input from a page, end to end in the real program: arguments and
// event payloads nested deeper than the limit are refused with a text that
// names the command or the event, before anything is built or sent on, and
// the program and its page live on. Values are built inside the page, so
// the test sends exactly what a page can.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch } from "../e2e/harness.mjs";

const binary = process.env.KELMO_PROGRAM;
const limit = 256;
const opts = { timeout: 90000 };
let app;
let driver;

before(async () => {
  assert.ok(binary, "KELMO_PROGRAM names the program");
  app = await launch({ binary, env: { KELMO_SHARED_SIGNIN: "0" } });
  driver = app.driver;
  // A marker that only this document holds: a reloaded or crashed page loses it.
  await driver.executeScript("window.__deepInputMarker = 41 + 1;");
});

after(async () => {
  if (app) await app.close();
});

// Runs in the page: `nested(n)` is n arrays one inside the other around 0,
// `depthOf(v)` counts them back without recursion.
const helpers = `
  const nested = (n) => { let v = 0; for (let i = 0; i < n; i++) v = [v]; return v; };
  const depthOf = (v) => { let n = 0; while (Array.isArray(v)) { v = v[0]; n++; } return n; };`;

// Listens to `event`, emits a payload `levels` deep through the page API,
// then a shallow "after" payload; answers the emit's outcome and what the
// listener received, in order.
async function emitNested(event, levels) {
  return driver.executeAsyncScript(
    `${helpers}
     const [event, levels, done] = arguments;
     const seen = [];
     let outcome;
     const shell = window.__SHELL__;
     shell.event.listen(event, (m) => {
       seen.push(m.payload === "after" ? "after" : depthOf(m.payload));
       if (m.payload === "after") done({ outcome, seen });
     }).then(async () => {
       try { await shell.event.emit(event, nested(levels)); outcome = "sent"; }
       catch (e) { outcome = "refused: " + e; }
       await shell.event.emit(event, "after");
     }).catch((e) => done({ outcome: "failed: " + e, seen }));`,
    event,
    levels,
  );
}

test("an event payload at the limit reaches the page whole", opts, async () => {
  const { outcome, seen } = await emitNested("deep-at-limit", limit);
  assert.equal(outcome, "sent");
  assert.deepEqual(seen, [limit, "after"]);
});

test("an event payload one level past the limit is refused, naming the event", opts, async () => {
  const { outcome, seen } = await emitNested("deep-past-limit", limit + 1);
  assert.equal(
    outcome,
    `refused: the payload of the event deep-past-limit nests deeper than ${limit} levels`,
  );
  assert.deepEqual(seen, ["after"], "nothing of the refused payload was delivered");
});

test(
  "arguments at the limit reach the command; one level more is refused, naming it",
  opts,
  async () => {
    const answers = await driver.executeAsyncScript(
      `${helpers}
     const [limit, done] = arguments;
     const call = (levels) => window.__SHELL_IPC__.invoke("fm_list", { path: nested(levels) })
       .then(() => "answered", (e) => String(e));
     Promise.all([call(limit), call(limit + 1)]).then(done);`,
      limit,
    );
    // At the limit the call is read and the argument reader refuses the array
    // as a path; past it the call never gets that far.
    assert.match(answers[0], /path/);
    assert.doesNotMatch(answers[0], /deeper/);
    assert.equal(answers[1], `the arguments of fm_list nest deeper than ${limit} levels`);
  },
);

test(
  "a payload 100,000 levels deep, sent as raw call text, is refused and the page lives on",
  opts,
  async () => {
    // A page needs no page API to send a call: it can dispatch the call event
    // itself, with any text, whatever JSON.stringify would have allowed.
    const answer = await driver.executeAsyncScript(
      `const done = arguments[0];
     const depth = 100000;
     const args = '{"event":"deep-raw","payload":' + "[".repeat(depth) + "0" + "]".repeat(depth) + "}";
     const id = 987654321;
     document.addEventListener("__shell:reply", (e) => {
       const reply = JSON.parse(e.detail);
       if (reply.id === id) done(reply);
     });
     document.dispatchEvent(new CustomEvent("__shell:call",
       { detail: id + "\\n" + JSON.stringify("plugin:event|emit") + "\\n" + args, cancelable: true }));`,
    );
    assert.deepEqual(answer, {
      id: 987654321,
      err: `the payload of the event deep-raw nests deeper than ${limit} levels`,
    });
    // The same document still runs and its calls are still answered.
    assert.equal(await driver.executeScript("return window.__deepInputMarker"), 42);
    const { outcome, seen } = await emitNested("deep-afterwards", 3);
    assert.equal(outcome, "sent");
    assert.deepEqual(seen, [3, "after"]);
  },
);
