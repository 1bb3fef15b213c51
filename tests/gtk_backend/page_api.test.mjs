// The framework's page API (framework/page/page_api.js) with the GTK
// backend's bridge (framework/gtk/bridge.js) in jsdom, the native side
// played by a stand-in message handler that records what it is sent.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { JSDOM } from "jsdom";

const root = fileURLToPath(new URL("../../", import.meta.url));
const pageApi = readFileSync(root + "framework/page/page_api.js", "utf8");
const bridge = readFileSync(root + "framework/gtk/bridge.js", "utf8");

// A page with the page API; `answer(text)` plays the shell for each call
// the bridge sends and answers a promise of the reply text; `pull(text)`
// does the same for the bridge's pulls of parts (by default refused).
function page(
  answer,
  { withBridge = true, pull = () => Promise.reject(new Error("no such answer")) } = {},
) {
  const dom = new JSDOM("<!doctype html><p>page</p>", {
    url: "app://localhost/index.html",
    runScripts: "outside-only",
  });
  const window = dom.window;
  const sent = [];
  const pulls = [];
  window.eval(pageApi);
  const installBridge = () => {
    window.webkit = {
      messageHandlers: {
        __shell: {
          postMessage: (text) => {
            sent.push(text);
            return answer(text);
          },
        },
        __shell_part: {
          postMessage: (text) => {
            pulls.push(text);
            return pull(text);
          },
        },
      },
    };
    window.eval(bridge);
  };
  if (withBridge) installBridge();
  return { window, sent, pulls, installBridge };
}

// Splits what the bridge sent: the call's token, the document's mark and
// address, id, command, arguments.
function parse(text) {
  const [token, mark, href, id, cmd, ...rest] = text.split("\n");
  return {
    token,
    mark,
    href,
    id: Number(id),
    cmd: JSON.parse(cmd),
    args: JSON.parse(rest.join("\n")),
  };
}

// Objects made in the page's realm, as plain objects of this one.
const plain = (value) => JSON.parse(JSON.stringify(value));

const okFor = (value) => (text) =>
  Promise.resolve(JSON.stringify({ id: parse(text).id, ok: value }));

test("a call carries its frame, command and arguments, and resolves with the answer", async () => {
  const { window, sent } = page(okFor({ fine: true }));
  assert.deepEqual(plain(await window.__SHELL_IPC__.invoke("fm_list", { path: "/tmp" })), {
    fine: true,
  });
  assert.deepEqual(plain(await window.__SHELL__.core.invoke("fm_list")), { fine: true });
  const { token, mark, ...first } = parse(sent[0]);
  assert.match(token, /^[0-9a-f]{32}$/);
  assert.notEqual(parse(sent[1]).token, token, "each call has a token of its own");
  assert.match(mark, /^[0-9a-f]{32}$/);
  assert.notEqual(mark, token);
  assert.equal(parse(sent[1]).mark, mark, "the document's mark goes with each of its calls");
  assert.deepEqual(first, {
    href: "app://localhost/index.html",
    id: 1,
    cmd: "fm_list",
    args: { path: "/tmp" },
  });
  assert.deepEqual(parse(sent[1]).args, {}, "no arguments travel as an empty object");
});

test("calls made before the bridge runs wait for it", async () => {
  const { window, sent, installBridge } = page(okFor(7), { withBridge: false });
  const early = window.__SHELL_IPC__.invoke("a", {});
  assert.equal(sent.length, 0);
  installBridge();
  assert.equal(await early, 7);
  assert.equal(sent.length, 1);
});

test("answers find their calls by id, and errors reject with their text", async () => {
  const pending = [];
  const { window } = page(
    (text) => new Promise((resolve) => pending.push({ call: parse(text), resolve })),
  );
  const first = window.__SHELL_IPC__.invoke("one", {});
  const second = window.__SHELL_IPC__.invoke("two", {});
  await new Promise((r) => setTimeout(r, 0));
  assert.equal(pending.length, 2);
  pending[1].resolve(
    JSON.stringify({ id: pending[1].call.id, err: "Command two not allowed by ACL" }),
  );
  pending[0].resolve(JSON.stringify({ id: pending[0].call.id, ok: "first" }));
  assert.equal(await first, "first");
  await assert.rejects(second, (error) => error === "Command two not allowed by ACL");
});

test("a call the shell cannot take is rejected, never left waiting", async () => {
  const { window } = page(() => Promise.reject(new Error("the web view is gone")));
  await assert.rejects(window.__SHELL_IPC__.invoke("x", {}), (e) => e === "the web view is gone");
  const unsendable = window.__SHELL_IPC__.invoke("x", { n: 1n });
  await assert.rejects(unsendable, (e) => typeof e === "string" && /BigInt/.test(e));
});

test("events reach their listeners until they stop listening", async () => {
  const { window, sent } = page((text) => {
    const call = parse(text);
    return Promise.resolve(
      JSON.stringify({ id: call.id, ok: call.cmd === "plugin:event|listen" ? 5 : null }),
    );
  });
  const seen = [];
  const stop = await window.__SHELL__.event.listen("ping", (message) => seen.push(message));
  const deliver = (payload) =>
    window.document.dispatchEvent(
      new window.CustomEvent("__shell:event", {
        detail: JSON.stringify({ event: "ping", payload }),
      }),
    );
  deliver({ n: 1 });
  window.document.dispatchEvent(
    new window.CustomEvent("__shell:event", {
      detail: JSON.stringify({ event: "other", payload: 0 }),
    }),
  );
  await stop();
  deliver({ n: 2 });
  assert.deepEqual(plain(seen), [{ event: "ping", id: 5, payload: { n: 1 } }]);
  const calls = sent.map(parse).map((c) => [c.cmd, c.args]);
  assert.deepEqual(calls, [
    ["plugin:event|listen", { event: "ping", handler: 0 }],
    ["plugin:event|unlisten", { event: "ping", eventId: 5 }],
  ]);
});

test("the bridge hands the page only the events marked for its own document", async () => {
  const { window, sent } = page(okFor(5));
  await window.__SHELL_IPC__.invoke("plugin:event|listen", { event: "ping", handler: 0 });
  const { mark } = parse(sent[0]);
  const other = page(okFor(5));
  await other.window.__SHELL_IPC__.invoke("x", {});
  const otherMark = parse(other.sent[0]).mark;
  assert.notEqual(otherMark, mark, "each document has a mark of its own");

  const heard = [];
  window.document.addEventListener("__shell:event", (event) => heard.push(event.detail));
  const detail = (n) => JSON.stringify({ event: "ping", payload: n });
  window.__shellEvent(mark, detail(1));
  window.__shellEvent(otherMark, detail(2));
  window.__shellEvent("", detail(3));
  window.__shellEvent(undefined, detail(4));
  window.__shellEvent(mark, { event: "ping" });
  window.__shellEvent(mark, detail(5));
  assert.deepEqual(heard, [detail(1), detail(5)]);
});

test("page scripts cannot replace the page objects or what they rely on", async () => {
  const { window } = page(okFor("still"));
  const ipc = window.__SHELL_IPC__;
  window.eval(
    "window.__SHELL_IPC__ = null; JSON.stringify = () => 'forged'; JSON.parse = () => ({});",
  );
  assert.equal(window.__SHELL_IPC__, ipc);
  assert.equal(await window.__SHELL_IPC__.invoke("x", { a: 1 }), "still");
  window.eval(pageApi);
  assert.equal(window.__SHELL_IPC__, ipc, "a second run leaves the first objects");
});

test("tables in an answer come back as the very records, keys in order", async () => {
  const table = [["a", "b", ["c", "dir/", "b"], "d"], 1, "x", true, 2, "y", null];
  const records = [
    { a: 1, b: "x", c: "dir/x", d: true },
    { a: 2, b: "y", c: "dir/y", d: null },
  ];
  // Grouped columns: the records in runs, each run's taking its text.
  const folders = ['/q"uote\\/', "/Émile/ΟΔΟΣ/", "/emoji 😀/\u2028/", "/", "/none/"];
  const runs = [2, 1, 1, 0, 1];
  const groupedRows = [
    ["a", 1],
    ["ς.md", 2],
    ["😀", 3],
    ["", 4],
    ["b", 5],
  ];
  const folderOfRow = runs.flatMap((count, folder) => Array(count).fill(folders[folder]));
  const groupedCases = [
    [
      [["name", ["path", folders, "name", runs], "size"], ...groupedRows.flat()],
      groupedRows.map(([name, size], row) => ({ name, path: folderOfRow[row] + name, size })),
    ],
    [
      [["name", ["path", ["/one/"], "name", [2]], ["x", 0]], "a", 1, "b", 0],
      [
        { name: "a", path: "/one/a", x: true },
        { name: "b", path: "/one/b", x: false },
      ],
    ],
    [[["name", ["path", [], "name", []]]], []],
    // Offset columns: each number added to the record's value of the source.
    [
      [
        ["a", ["b", "a"], "c"],
        1767207000,
        0,
        "x",
        1767207000,
        -67207000,
        "y",
        0,
        922337203685,
        "z",
      ],
      [
        { a: 1767207000, b: 1767207000, c: "x" },
        { a: 1767207000, b: 1700000000, c: "y" },
        { a: 0, b: 922337203685, c: "z" },
      ],
    ],
  ];
  // More columns than records are made whole for: made a key at a time.
  const keys = Array.from({ length: 13 }, (_, i) => `k${String(i).padStart(2, "0")}`);
  const wide = [
    [...keys, ["l", "at ", "k00"], ["m", 3], ["n", ["/a/", "/b/"], "k01", [1, 1]], ["o", "k12"]],
  ];
  const wideRecords = [];
  for (let r = 0; r < 2; r++) {
    const record = {};
    for (const key of keys) record[key] = key === "k12" ? 100 + r : `${key} ${r}`;
    wide.push(...keys.map((key) => record[key]), r ? -5 : 7, r * 8);
    wideRecords.push({
      ...record,
      l: `at k00 ${r}`,
      m: r === 1,
      n: `${r ? "/b/" : "/a/"}k01 ${r}`,
      o: r ? 96 : 107,
    });
  }
  const answers = [
    [{ id: 0, ok: wide, tables: [[]] }, wideRecords],
    [
      { id: 0, ok: { list: [0, { entries: table }], n: 3 }, tables: [["list", 1, "entries"]] },
      { list: [0, { entries: records }], n: 3 },
    ],
    [{ id: 0, ok: table, tables: [[]] }, records],
    [
      { id: 0, ok: [[["a", 1], "b", ["c", 0], "d"], "x", 5, 3, "y", 6, 0], tables: [[]] },
      [
        { a: true, b: "x", c: true, d: 5 },
        { a: false, b: "y", c: false, d: 6 },
      ],
    ],
    [{ id: 0, ok: { empty: [["a"]] }, tables: [["empty"]] }, { empty: [] }],
    ...groupedCases.map(([table, expected]) => [{ id: 0, ok: table, tables: [[]] }, expected]),
  ];
  for (const [reply, expected] of answers) {
    const { window } = page((text) =>
      Promise.resolve(JSON.stringify({ ...reply, id: parse(text).id })),
    );
    const got = await window.__SHELL__.core.invoke("fm_list", {});
    assert.equal(JSON.stringify(got), JSON.stringify(expected));
  }
  // A value that is no table, or runs that do not cover its records.
  for (const ok of [{ x: 5 }, { x: [["a", ["b", ["/"], "a", [2]]], "one"] }]) {
    const { window } = page((text) =>
      Promise.resolve(JSON.stringify({ id: parse(text).id, ok, tables: [["x"]] })),
    );
    await assert.rejects(
      window.__SHELL__.core.invoke("fm_list", {}),
      (err) => err === "malformed answer",
    );
  }
});

// Records as a table of plain columns, and the text of a part of call `id`.
const tableOf = (records) => [["name", "size"], ...records.flatMap((r) => [r.name, r.size])];
const partText = (id, records) => JSON.stringify({ id, part: tableOf(records) });

// A shell that sends `ahead` (lists of records, or texts of parts) as parts
// before its answer: each pull takes the next, and once none is left the
// answer goes, with `reply(id, token)` as its envelope.
function streamingPage(ahead, reply) {
  let call;
  let answered;
  const answer = (text) => {
    call = parse(text);
    return new Promise((resolve) => (answered = resolve));
  };
  const pull = (text) => {
    const [token, href] = text.split("\n");
    assert.equal(token, call.token, "pulls carry the call's token");
    assert.equal(href, "app://localhost/index.html");
    const next = ahead.shift();
    if (next === undefined) {
      answered(JSON.stringify(reply(call.id)));
      return Promise.resolve("");
    }
    return Promise.resolve(typeof next === "string" ? next : partText(call.id, next));
  };
  return page(answer, { pull });
}

test("records sent ahead of their answer come back as the very answer, in order", async () => {
  const records = Array.from({ length: 7 }, (_, i) => ({ name: `n${i}`, size: i * 10 }));
  const cut = (from, to) => records.slice(from, to);
  const withTail = (parts, rest) => (id) => ({
    id,
    ok: { complete: true, entries: rest.length ? tableOf(rest) : [] },
    ...(rest.length ? { tables: [["entries"]] } : {}),
    parts,
  });
  const cases = [
    // [parts pulled, parts late, records left in the answer]
    [[cut(0, 2), cut(2, 4)], [], cut(4, 7)],
    [[cut(0, 7)], [], []],
    [[cut(0, 1)], [cut(1, 3), cut(3, 4)], cut(4, 7)],
    [[], [cut(0, 7)], []],
    [[cut(0, 3), cut(3, 6), cut(6, 7)], [], []],
  ];
  for (const [pulled, late, rest] of cases) {
    const { window, pulls } = streamingPage(
      [...pulled],
      withTail({ at: ["entries"], pulled: pulled.length, late: late.map(tableOf) }, rest),
    );
    const got = await window.__SHELL__.core.invoke("fm_search", {});
    assert.equal(JSON.stringify(got), JSON.stringify({ complete: true, entries: records }));
    const pulledFor = pulls.length;
    assert.ok(pulledFor > pulled.length, "the bridge pulls until the answer has gone");
    await new Promise((resolve) => setTimeout(resolve, 10));
    assert.equal(pulls.length, pulledFor, "and no more after it");
  }
  // Parts of an answer that is itself the array.
  const { window } = streamingPage([cut(0, 4)], (id) => ({
    id,
    ok: tableOf(cut(4, 7)),
    tables: [[]],
    parts: { at: [], pulled: 1, late: [] },
  }));
  assert.equal(
    JSON.stringify(await window.__SHELL__.core.invoke("x", {})),
    JSON.stringify(records),
  );
});

test("a quick answer is never pulled for, and a part for no call is ignored", async () => {
  const { window, pulls } = page(okFor("at once"));
  window.document.dispatchEvent(
    new window.CustomEvent("__shell:part", { detail: partText(1, [{ name: "a", size: 1 }]) }),
  );
  assert.equal(await window.__SHELL__.core.invoke("x", {}), "at once");
  await new Promise((resolve) => setTimeout(resolve, 20));
  assert.deepEqual(pulls, []);
});

test("a bad part, a missing one or a failure rejects, and no part survives it", async () => {
  const one = [{ name: "a", size: 1 }];
  const answer = (parts) => (id) => ({ id, ok: { entries: [] }, parts });
  const cases = [
    // A part that is no table, then a good answer.
    [
      [JSON.stringify({ id: 1, part: { x: 1 } })],
      answer({ at: ["entries"], pulled: 1, late: [] }),
      "malformed answer",
    ],
    // The answer counts a part the page never had.
    [[one], answer({ at: ["entries"], pulled: 2, late: [] }), "malformed answer"],
    // Parts for a path that holds no array.
    [[one], answer({ at: ["nowhere"], pulled: 1, late: [] }), "malformed answer"],
    [[one], answer({ at: ["entries"], pulled: 1, late: [{ x: 1 }] }), "malformed answer"],
    // The command failed after sending parts: its own text.
    [[one, one], (id) => ({ id, err: "the walk failed" }), "the walk failed"],
  ];
  for (const [ahead, reply, text] of cases) {
    const { window } = streamingPage([...ahead], reply);
    await assert.rejects(window.__SHELL__.core.invoke("fm_search", {}), (err) => err === text);
  }
});
