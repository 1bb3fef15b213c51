"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { makePage, settle, waitFor, domain, appOrigin } = require("./harness.js");

const storeUrl = `${appOrigin}/app/fendal-desktop`;
const KiB = 1024;
const MiB = 1024 * KiB;

function bytesOf(length) {
  const bytes = new Uint8Array(length);
  for (let i = 0; i < length; i++) bytes[i] = (i * 7 + (i >> 11)) & 0xff;
  return bytes;
}

// A download as the page's fetch gives it: a status, headers and a body read
// piece by piece. onRead(index) runs before each read.
function served({
  body = new Uint8Array(0),
  pieceSize = 64 * KiB,
  status = 200,
  contentLength,
  noBody,
  onRead,
} = {}) {
  const length = contentLength === undefined ? body.length : contentLength;
  return (window, init) => {
    let offset = 0;
    let reads = 0;
    const aborted = () => init.signal && init.signal.aborted;
    const abortError = () => new window.DOMException("The operation was aborted.", "AbortError");
    if (aborted()) return Promise.reject(abortError());
    return Promise.resolve({
      status,
      ok: status >= 200 && status <= 299,
      headers: {
        get: (name) =>
          name.toLowerCase() === "content-length" && length !== null ? String(length) : null,
      },
      body: noBody
        ? null
        : {
            getReader: () => ({
              async read() {
                if (onRead) onRead(reads);
                reads++;
                if (aborted()) throw abortError();
                if (offset >= body.length) return { done: true, value: undefined };
                const value = body.subarray(offset, offset + pieceSize);
                offset += value.length;
                return { done: false, value };
              },
            }),
          },
    });
  };
}

const shellAnswers = () => ({
  kelmo_fendal_begin: (args) => `/tmp/kelmo-fendal/${args.filename}`,
  kelmo_fendal_chunk: () => 0,
  kelmo_fendal_install: () => ({ exit: 0 }),
  kelmo_fendal_cancel: () => null,
  kelmo_fendal_installed: () => [{ name: "Kelmo Chess", path: "C:\\Kelmo\\Chess" }],
  kelmo_fendal_launch: () => null,
});

// A store page whose fetch serves `serve` for every address.
function storePage({ serve = served(), answers = {}, ...options } = {}) {
  const fetches = [];
  const page = makePage({
    url: storeUrl,
    answers: { ...shellAnswers(), ...answers },
    ...options,
    beforeRun(window) {
      window.fetch = (url, init) => {
        fetches.push({ url: String(url), credentials: init && init.credentials });
        return serve(window, init || {});
      };
      if (options.beforeRun) options.beforeRun(window);
    },
  });
  page.fetches = fetches;
  return page;
}

function replies(page, op) {
  return page.posts.filter(
    (post) => post.data && post.data.kelmoFendalReply === 1 && post.data.op === op,
  );
}

function states(page, key = "chess") {
  return replies(page, "state")
    .filter((post) => post.data.key === key)
    .map((post) => post.data);
}

function finished(page, key = "chess") {
  return states(page, key).find((s) => ["installed", "failed", "cancelled"].includes(s.state));
}

async function install(page, fields) {
  page.send({
    kelmoFendal: 1,
    op: "install",
    key: "chess",
    url: `https://dl.${domain}/chess/Chess%20Setup.exe`,
    ...fields,
  });
  await waitFor(() => finished(page, fields && fields.key), "the end of the install job");
  return finished(page, fields && fields.key);
}

test("the bridge starts only on the store page's path and only with a framework invoke", async () => {
  const cases = [
    // [address, page globals, bridge present]
    [storeUrl, {}, true],
    [`${storeUrl}/`, {}, true],
    [`${storeUrl}/apps/chess?x=1`, {}, true],
    [`${storeUrl}x`, {}, false],
    [`${appOrigin}/app/fendal`, {}, false],
    [`${appOrigin}/`, {}, false],
    [storeUrl, { api: false }, true],
    [storeUrl, { ipc: false }, true],
    [storeUrl, { api: false, ipc: false }, false],
  ];
  for (const [url, globals, present] of cases) {
    const page = makePage({ url, ...globals });
    const hello = { data: { kelmoFendalReply: 1, op: "hello", ok: true }, targetOrigin: appOrigin };
    assert.deepEqual(page.posts, present ? [hello] : [], `${url} ${JSON.stringify(globals)}`);
  }
});

test("answers hello, and ignores other windows, the text marker and its own replies", async () => {
  const page = storePage();
  page.posts.length = 0;
  page.send({ kelmoFendal: 1, op: "hello" });
  page.send({ kelmoFendal: 1, op: "hello" }, { source: {} });
  page.send({ kelmoFendal: "1", op: "hello" });
  page.send({ kelmoFendalReply: 1, op: "hello", ok: true });
  page.send({ kelmoFendal: 1, op: "unknown" });
  page.send({ kelmoFendal: 1, op: "installed", id: 1 }, { source: null });
  await settle();
  assert.deepEqual(
    page.posts.map((post) => post.data),
    [{ kelmoFendalReply: 1, op: "hello", ok: true }],
  );
  assert.deepEqual(page.calls, []);
});

test("lists the installed programs, with an empty list when the shell cannot", async () => {
  const cases = [
    [() => [{ name: "Kelmo Chess" }], [{ name: "Kelmo Chess" }]],
    [() => null, []],
    [
      () => {
        throw "state poisoned";
      },
      [],
    ],
  ];
  for (const [answer, apps] of cases) {
    const page = storePage({ answers: { kelmo_fendal_installed: answer } });
    page.send({ kelmoFendal: 1, op: "installed", id: "q7" });
    await settle();
    assert.deepEqual(
      replies(page, "installed").map((p) => p.data),
      [{ kelmoFendalReply: 1, op: "installed", id: "q7", apps }],
    );
    assert.deepEqual(page.commands("kelmo_fendal_installed")[0].args, {});
  }
});

test("launches an installed program and passes a refusal on as the error", async () => {
  const page = storePage({
    answers: {
      kelmo_fendal_launch: (args) => {
        if (args.path !== "C:\\Kelmo\\Chess") throw "not a Kelmo program";
        return null;
      },
    },
  });
  page.send({ kelmoFendal: 1, op: "launch", id: 1, path: "C:\\Kelmo\\Chess" });
  page.send({ kelmoFendal: 1, op: "launch", id: 2, path: "C:\\Other" });
  page.send({ kelmoFendal: 1, op: "launch", id: 3 });
  await settle();
  assert.deepEqual(
    replies(page, "launched").map((p) => p.data),
    [
      { kelmoFendalReply: 1, op: "launched", id: 1 },
      { kelmoFendalReply: 1, op: "launched", id: 2, error: "not a Kelmo program" },
      { kelmoFendalReply: 1, op: "launched", id: 3, error: "not a Kelmo program" },
    ],
  );
  assert.deepEqual(
    page.commands("kelmo_fendal_launch").map((c) => c.args.path),
    ["C:\\Kelmo\\Chess", "C:\\Other", ""],
  );
});

test("refuses download addresses outside the platform's domain before anything is sent", async () => {
  const refused = [
    `http://dl.${domain}/x.exe`,
    `https://dl.example.org/x.exe`,
    `https://dl.${domain}:8443/x.exe`,
    `https://user@dl.${domain}/x.exe`,
    `https://user:pw@${domain}/x.exe`,
    `https://dl.${domain}.example.org/x.exe`,
    `https://dl${domain}/x.exe`,
    `https://a..${domain}/x.exe`,
    `ftp://${domain}/x.exe`,
  ];
  for (const url of refused) {
    const page = storePage();
    page.send({ kelmoFendal: 1, op: "install", key: "chess", url });
    await settle();
    assert.deepEqual(
      states(page),
      [
        {
          kelmoFendalReply: 1,
          op: "state",
          key: "chess",
          state: "failed",
          reason: "not a Kelmo address",
        },
      ],
      url,
    );
    assert.deepEqual(page.calls, [], url);
    assert.deepEqual(page.fetches, [], url);
  }

  const accepted = [
    ["/downloads/x.exe", `${appOrigin}/downloads/x.exe`],
    ["x.exe", `${appOrigin}/app/x.exe`],
    [`HTTPS://DL.${domain.toUpperCase()}/x.exe`, `https://dl.${domain}/x.exe`],
    [`https://${domain}:443/x.exe`, `https://${domain}/x.exe`],
    [`https://a.b-c.${domain}/x.exe`, `https://a.b-c.${domain}/x.exe`],
  ];
  for (const [url, fetched] of accepted) {
    const page = storePage();
    assert.equal((await install(page, { url })).state, "installed", url);
    assert.deepEqual(page.fetches, [{ url: fetched, credentials: "include" }], url);
  }
});

test("names the download after the address's last segment, else the key", async () => {
  const cases = [
    [`https://dl.${domain}/a/Chess%20Setup%20(1).exe?sig=a/b`, "Chess Setup (1).exe"],
    [`https://dl.${domain}/a/%D8%B4%D8%B7%D8%B1%D9%86%D8%AC.msi`, "شطرنج.msi"],
    [`https://dl.${domain}/a/`, "chess.exe"],
    [`https://dl.${domain}/a/?file=x.exe`, "chess.exe"],
    [`https://dl.${domain}/a/x.exe#part`, "x.exe#part"],
  ];
  for (const [url, filename] of cases) {
    const page = storePage();
    await install(page, { url });
    assert.equal(page.commands("kelmo_fendal_begin")[0].args.filename, filename, url);
  }

  const malformed = storePage();
  const end = await install(malformed, { url: `https://dl.${domain}/a/bad%E0%A4%A.exe` });
  assert.deepEqual([end.state, end.reason], ["failed", "bad file name"]);
  assert.equal(malformed.commands("kelmo_fendal_begin").length, 0);
  assert.equal(malformed.fetches.length, 0);
});

test("installs 5 MiB read in 64 KiB pieces as chunks of 2, 2 and 1 MiB", async () => {
  const body = bytesOf(5 * MiB);
  let clock = 1_000_000;
  const page = storePage({
    serve: served({ body, onRead: () => (clock += 100) }),
    beforeRun: (window) => (window.Date.now = () => clock),
  });
  const end = await install(page, { size: 5 * MiB, kind: "exe" });

  assert.deepEqual(
    states(page).map((s) => s.state),
    ["downloading", "verifying", "installing", "installed"],
  );
  assert.deepEqual(end, {
    kelmoFendalReply: 1,
    op: "state",
    key: "chess",
    state: "installed",
    path: "",
  });
  assert.deepEqual(page.commands("kelmo_fendal_begin")[0].args, {
    filename: "Chess Setup.exe",
    total: 5 * MiB,
  });
  const chunks = page.commands("kelmo_fendal_chunk").map((c) => Buffer.from(c.args.data, "base64"));
  assert.deepEqual(
    chunks.map((c) => c.length),
    [2 * MiB, 2 * MiB, 1 * MiB],
  );
  assert.equal(
    page.commands("kelmo_fendal_chunk")[2].args.data,
    Buffer.from(body.subarray(4 * MiB)).toString("base64"),
  );
  assert.ok(Buffer.concat(chunks).equals(Buffer.from(body)));
  assert.deepEqual(page.commands("kelmo_fendal_install")[0].args, { kind: "exe" });
  assert.equal(page.commands("kelmo_fendal_cancel").length, 0);
  assert.deepEqual(
    page.calls.map((c) => c.command),
    [
      "kelmo_fendal_begin",
      "kelmo_fendal_chunk",
      "kelmo_fendal_chunk",
      "kelmo_fendal_chunk",
      "kelmo_fendal_install",
    ],
  );

  // 80 reads of 100 ms each: a report every fifth read, then the last one.
  const progress = replies(page, "progress").map((p) => p.data);
  assert.equal(progress.length, 17);
  assert.deepEqual(progress[0], {
    kelmoFendalReply: 1,
    op: "progress",
    key: "chess",
    received: 5 * 64 * KiB,
    total: 5 * MiB,
    rate: 5 * 64 * KiB * 2,
  });
  assert.ok(progress.slice(0, 16).every((p, i) => p.received === (i + 1) * 5 * 64 * KiB));
  assert.deepEqual(progress[16], {
    kelmoFendalReply: 1,
    op: "progress",
    key: "chess",
    received: 5 * MiB,
    total: 5 * MiB,
    rate: 0,
  });
});

test("a short download goes in one last chunk; an empty one sends none", async () => {
  const small = storePage({ serve: served({ body: bytesOf(MiB) }) });
  await install(small);
  assert.deepEqual(
    small.commands("kelmo_fendal_chunk").map((c) => Buffer.from(c.args.data, "base64").length),
    [MiB],
  );

  const empty = storePage({
    serve: served({ body: new Uint8Array(0) }),
    answers: {
      kelmo_fendal_install: () => {
        throw "incomplete download";
      },
    },
  });
  const end = await install(empty);
  assert.equal(empty.commands("kelmo_fendal_chunk").length, 0);
  assert.deepEqual([end.state, end.reason], ["failed", "incomplete download"]);
  assert.equal(empty.commands("kelmo_fendal_cancel").length, 1);
});

test("the announced total comes from Content-Length, else the catalogue, else none", async () => {
  const cases = [
    // [Content-Length, catalogue size, total sent, progress total, last progress total]
    [3000, 2999, 3000],
    [null, 3000, 3000],
    [null, undefined, null],
    [0, 0, null],
    ["garbage", 3000, 3000],
  ];
  for (const [contentLength, size, total] of cases) {
    let clock = 0;
    const page = storePage({
      serve: served({
        body: bytesOf(3000),
        pieceSize: 1000,
        contentLength,
        onRead: () => (clock += 600),
      }),
      beforeRun: (window) => (window.Date.now = () => clock),
    });
    await install(page, { size });
    const label = `${contentLength} / ${size}`;
    assert.equal(page.commands("kelmo_fendal_begin")[0].args.total, total, label);
    const progress = replies(page, "progress").map((p) => p.data);
    assert.ok(
      progress.slice(0, -1).every((p) => p.total === (total || 0)),
      label,
    );
    assert.deepEqual(
      progress.at(-1),
      {
        kelmoFendalReply: 1,
        op: "progress",
        key: "chess",
        received: 3000,
        total: total || 3000,
        rate: 0,
      },
      label,
    );
  }
});

test("a download up to 4,096 bytes off the catalogue size passes; more fails", async () => {
  const cases = [
    [10_000 + 4096, "installed", null],
    [10_000 - 4096, "installed", null],
    [10_000 + 4097, "failed", "size differs from the catalogue"],
    [10_000 - 4097, "failed", "size differs from the catalogue"],
  ];
  for (const [size, state, reason] of cases) {
    const page = storePage({ serve: served({ body: bytesOf(10_000), contentLength: null }) });
    const end = await install(page, { size });
    assert.equal(end.state, state, String(size));
    if (reason) {
      assert.equal(end.reason, reason);
      assert.deepEqual(
        states(page).map((s) => s.state),
        ["downloading", "verifying", "failed"],
      );
      assert.equal(page.commands("kelmo_fendal_install").length, 0);
      assert.equal(page.commands("kelmo_fendal_cancel").length, 1);
    }
  }
});

test("the installer's exit code decides between installed and failed", async () => {
  const cases = [
    [{ exit: 0 }, { state: "installed", path: "" }],
    [
      { exit: 0, path: "C:\\Kelmo\\Chess" },
      { state: "installed", path: "C:\\Kelmo\\Chess" },
    ],
    [{ exit: 1603 }, { state: "failed", reason: "installer exit 1603" }],
    [{ exit: "0" }, { state: "failed", reason: "installer exit 0" }],
    [null, { state: "failed", reason: "installer exit ?" }],
  ];
  for (const [answer, expected] of cases) {
    const page = storePage({
      serve: served({ body: bytesOf(100) }),
      answers: { kelmo_fendal_install: () => answer },
    });
    const end = await install(page);
    assert.deepEqual(
      end,
      { kelmoFendalReply: 1, op: "state", key: "chess", ...expected },
      JSON.stringify(answer),
    );
    assert.equal(
      page.commands("kelmo_fendal_cancel").length,
      0,
      "the shell already dropped the file",
    );
  }
});

test("a refused command or a failed download ends the job and drops the shell's download", async () => {
  const cases = [
    [{ serve: served({ status: 404 }) }, "download 404"],
    [{ serve: served({ noBody: true }) }, "download 200"],
    [{ serve: () => Promise.reject(new TypeError("Load failed")) }, "Load failed"],
    [
      {
        answers: {
          kelmo_fendal_begin: () => {
            throw "unsupported installer kind";
          },
        },
      },
      "unsupported installer kind",
    ],
    [
      {
        answers: {
          kelmo_fendal_chunk: () => {
            throw "No space left on device (os error 28)";
          },
        },
      },
      "No space left on device (os error 28)",
    ],
  ];
  for (const [options, reason] of cases) {
    const page = storePage({ serve: served({ body: bytesOf(1000) }), ...options });
    const end = await install(page);
    assert.deepEqual([end.state, end.reason], ["failed", reason]);
    assert.deepEqual(
      page.commands("kelmo_fendal_cancel").map((c) => c.args),
      [{}],
      reason,
    );
    assert.equal(page.commands("kelmo_fendal_install").length, 0, reason);
  }
});

test("without any framework invoke left, the job fails with no shell", async () => {
  const page = storePage();
  delete page.window.__SHELL__;
  delete page.window.__SHELL_IPC__;
  const end = await install(page);
  assert.deepEqual([end.state, end.reason], ["failed", "no shell"]);

  const ipcOnly = storePage({ api: false });
  await install(ipcOnly);
  assert.ok(ipcOnly.calls.length > 0 && ipcOnly.calls.every((c) => c.via === "ipc"));
});

test("a cancel during the download stops it and drops the shell's download", async () => {
  let page;
  page = storePage({
    serve: served({
      body: bytesOf(3 * MiB),
      onRead: (index) => {
        if (index === 40) page.send({ kelmoFendal: 1, op: "cancel", key: "chess" });
      },
    }),
  });
  const end = await install(page);
  assert.equal(end.state, "cancelled");
  assert.equal(end.reason, "The operation was aborted.");
  assert.equal(page.commands("kelmo_fendal_chunk").length, 1);
  assert.equal(page.commands("kelmo_fendal_install").length, 0);
  assert.deepEqual(
    page.commands("kelmo_fendal_cancel").map((c) => c.args),
    [{}],
  );

  // A later cancel for that key, or one for a key without a job, does nothing.
  const before = page.calls.length;
  page.send({ kelmoFendal: 1, op: "cancel", key: "chess" });
  page.send({ kelmoFendal: 1, op: "cancel", key: "other" });
  await settle();
  assert.equal(page.calls.length, before);
});

test("a cancel after the download does not stop the install, but names its failure", async () => {
  let page;
  page = storePage({
    serve: served({ body: bytesOf(100) }),
    answers: {
      kelmo_fendal_install: () => {
        page.send({ kelmoFendal: 1, op: "cancel", key: "chess" });
        return Promise.reject("incomplete download");
      },
    },
  });
  const end = await install(page);
  assert.deepEqual([end.state, end.reason], ["cancelled", "incomplete download"]);

  let succeeding;
  succeeding = storePage({
    serve: served({ body: bytesOf(100) }),
    answers: {
      kelmo_fendal_install: () => {
        succeeding.send({ kelmoFendal: 1, op: "cancel", key: "chess" });
        return { exit: 0 };
      },
    },
  });
  assert.equal((await install(succeeding)).state, "installed");
});

test("two installs take turns on the shell's single download", async () => {
  let releaseFirst;
  const page = storePage({
    serve: served({ body: bytesOf(1000) }),
    answers: {
      kelmo_fendal_install: () =>
        page.commands("kelmo_fendal_install").length === 1
          ? new Promise((resolve) => (releaseFirst = () => resolve({ exit: 0 })))
          : { exit: 0 },
    },
  });
  page.send({ kelmoFendal: 1, op: "install", key: "chess", url: `https://dl.${domain}/chess.exe` });
  page.send({ kelmoFendal: 1, op: "install", key: "go", url: `https://dl.${domain}/go.exe` });
  page.send({ kelmoFendal: 1, op: "install", key: "nard", url: `https://dl.${domain}/nard.exe` });
  await waitFor(() => releaseFirst, "the first install");
  await settle(10);
  assert.deepEqual(states(page, "go"), [], "the second waits for the first");
  page.send({ kelmoFendal: 1, op: "cancel", key: "nard" });
  await waitFor(() => finished(page, "nard"), "the queued cancel");
  assert.deepEqual(finished(page, "nard"), {
    kelmoFendalReply: 1,
    op: "state",
    key: "nard",
    state: "cancelled",
    reason: "cancelled",
  });

  releaseFirst();
  await waitFor(() => finished(page, "go"), "the second install");
  assert.equal(finished(page, "chess").state, "installed");
  assert.equal(finished(page, "go").state, "installed");
  assert.deepEqual(
    page.calls.map((c) => c.command + (c.args.filename ? ` ${c.args.filename}` : "")),
    [
      "kelmo_fendal_begin chess.exe",
      "kelmo_fendal_chunk",
      "kelmo_fendal_install",
      "kelmo_fendal_begin go.exe",
      "kelmo_fendal_chunk",
      "kelmo_fendal_install",
    ],
  );
});
