"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { makePage, settle, domain, appOrigin } = require("./harness.js");

function speechPage(options = {}) {
  return makePage({ answers: { tts_available: () => true }, ...options });
}

function pongs(page) {
  return page.posts.filter((post) => post.data && post.data.type === "kelmo.tts.pong");
}

test("marks the document as running inside the desktop shell", () => {
  const page = speechPage();
  assert.equal(page.window.__KELMO_DESKTOP__, true);
  assert.equal(page.window.__KELMO_DESKTOP_BRIDGE_INSTALLED__, true);
});

// A stand-in for the window of another frame (a child, the parent or a
// sibling): the bridge only tells it from its own window and posts to it.
function otherWindow() {
  const posts = [];
  return {
    posts,
    postMessage: (data, targetOrigin) => posts.push({ data: structuredClone(data), targetOrigin }),
  };
}

test("trusts the own origin (an opaque one from the own window only), the platform's hosts and the local hosts", async () => {
  const cases = [
    // [document address, message origin, sending window, trusted]
    [`${appOrigin}/app/x`, appOrigin, "own", true],
    [`${appOrigin}/app/x`, `https://${domain}`, "own", true],
    [`${appOrigin}/app/x`, `http://games.${domain}:8080`, "child", true],
    [`${appOrigin}/app/x`, `wss://a.b.${domain}`, "parent", true],
    [`${appOrigin}/app/x`, "http://localhost:5173", "sibling", true],
    [`${appOrigin}/app/x`, "https://127.0.0.1:9", "none", true],
    ["about:blank", "null", "own", true],
    // A sandboxed page's own origin is opaque, and an opaque origin equals
    // no other: "null" from any other window is a stranger's.
    ["about:blank", "null", "child", false],
    ["about:blank", "null", "parent", false],
    ["about:blank", "null", "sibling", false],
    ["about:blank", "null", "none", false],
    [`${appOrigin}/app/x`, "null", "own", false],
    [`${appOrigin}/app/x`, "null", "child", false],
    [`${appOrigin}/app/x`, `https://${domain}.evil.com`, "own", false],
    [`${appOrigin}/app/x`, `https://evil${domain}`, "child", false],
    [`${appOrigin}/app/x`, "https://localhost.evil.com", "own", false],
    [`${appOrigin}/app/x`, "https://example.org", "parent", false],
    [`${appOrigin}/app/x`, "", "own", false],
  ];
  for (const [url, origin, sender, trusted] of cases) {
    const page = speechPage({ url });
    const other = otherWindow();
    const source = { own: page.window, none: null }[sender] ?? other;
    page.send({ type: "kelmo.tts.ping" }, { origin, source });
    await settle();
    const what = `${origin} from the ${sender} window on ${url}`;
    // Without a source the pong goes to the own window.
    const answered = source === other ? other : page;
    assert.equal(pongs(answered).length, trusted ? 1 : 0, what);
    assert.equal(pongs(answered === page ? other : page).length, 0, what);
    assert.equal(page.commands("tts_available").length, trusted ? 1 : 0, what);
  }
});

test("answers a ping with a pong to the asking window only when speech is there", async () => {
  const page = speechPage();
  page.send({ type: "kelmo.tts.ping" });
  await settle();
  assert.deepEqual(pongs(page), [{ data: { type: "kelmo.tts.pong" }, targetOrigin: appOrigin }]);
  assert.deepEqual(page.commands("tts_available")[0].args, {});
  assert.equal(page.commands("tts_available")[0].via, "api");

  const silent = makePage({ answers: { tts_available: () => false } });
  silent.send({ type: "kelmo.tts.ping" });
  await settle();
  silent.send({ type: "kelmo.tts.speak", text: "salam" });
  await settle();
  assert.equal(pongs(silent).length, 0);
  assert.equal(silent.commands("tts_speak").length, 0);
  assert.equal(silent.commands("tts_available").length, 1);
});

test("a refused availability question counts as no speech", async () => {
  const page = makePage({
    answers: {
      tts_available: () => {
        throw "Command tts_available not allowed by ACL";
      },
    },
  });
  page.send({ type: "kelmo.tts.ping" });
  await settle();
  assert.equal(pongs(page).length, 0);
});

test("answers a child frame's ping to that frame, with its origin", async () => {
  const page = speechPage();
  const child = otherWindow();
  page.send({ type: "kelmo.tts.ping" }, { origin: `https://games.${domain}`, source: child });
  await settle();
  assert.deepEqual(child.posts, [
    { data: { type: "kelmo.tts.pong" }, targetOrigin: `https://games.${domain}` },
  ]);
  assert.equal(pongs(page).length, 0);

  const opaque = speechPage({ url: "about:blank" });
  opaque.send({ type: "kelmo.tts.ping" }, { origin: "null" });
  await settle();
  assert.equal(pongs(opaque)[0].targetOrigin, "*");
});

test("asks for availability once per document; questions before the answer see none", async () => {
  let answer;
  const page = makePage({
    answers: { tts_available: () => new Promise((resolve) => (answer = resolve)) },
  });
  page.send({ type: "kelmo.tts.ping" });
  page.send({ type: "kelmo.tts.speak", text: "early" });
  page.send({ type: "kelmo.tts.ping" });
  await settle();
  answer(true);
  await settle();
  assert.equal(pongs(page).length, 1);
  assert.equal(page.commands("tts_speak").length, 0);

  page.send({ type: "kelmo.tts.speak", text: "later" });
  await settle();
  assert.equal(page.commands("tts_speak").length, 1);
  assert.equal(page.commands("tts_available").length, 1);
});

test("cuts the spoken text to 400 UTF-16 code units, then trims it", async () => {
  const long = "x".repeat(395) + "  end of the part that goes" + "y".repeat(100);
  const cases = [
    // [text, what is spoken (null: nothing)]
    ["  salam  ", "salam"],
    ["\ufeff\n\tdorood\u2028", "dorood"],
    ["a".repeat(500), "a".repeat(400)],
    ["b".repeat(400) + "      ", "b".repeat(400)],
    [long, ("x".repeat(395) + "  end").trim()],
    // A cut through a surrogate pair keeps the whole characters before it.
    ["c".repeat(399) + "\u{1F600}" + "d", "c".repeat(399)],
    ["c".repeat(398) + "\u{1F600}" + "d", "c".repeat(398) + "\u{1F600}"],
    ["      ", null],
    ["", null],
    [undefined, null],
    [42, null],
  ];
  for (const [text, spoken] of cases) {
    const page = speechPage();
    page.send({ type: "kelmo.tts.speak", text });
    await settle();
    const speaks = page.commands("tts_speak");
    if (spoken === null) {
      assert.equal(speaks.length, 0, JSON.stringify(text));
      assert.equal(page.commands("tts_available").length, 0, "an empty text asks nothing");
    } else {
      assert.equal(speaks.length, 1, JSON.stringify(text));
      assert.equal(speaks[0].args.text, spoken);
    }
  }
});

test("sends the language when it is a text and the rate when it is in (0, 2]", async () => {
  const cases = [
    // [message fields, lang sent, rate sent]
    [{}, "fa-IR", 1.0],
    [{ lang: "" }, "", 1.0],
    [{ lang: "en-US" }, "en-US", 1.0],
    [{ lang: 7 }, "fa-IR", 1.0],
    [{ lang: null }, "fa-IR", 1.0],
    [{ rate: 2 }, "fa-IR", 2],
    [{ rate: 0.05 }, "fa-IR", 0.05],
    [{ rate: 2.5 }, "fa-IR", 1.0],
    [{ rate: 0 }, "fa-IR", 1.0],
    [{ rate: -1 }, "fa-IR", 1.0],
    [{ rate: NaN }, "fa-IR", 1.0],
    [{ rate: "1.5" }, "fa-IR", 1.0],
  ];
  for (const [fields, lang, rate] of cases) {
    const page = speechPage();
    page.send({ type: "kelmo.tts.speak", text: "salam", ...fields });
    await settle();
    assert.deepEqual(
      page.commands("tts_speak")[0].args,
      { text: "salam", lang, rate },
      JSON.stringify(fields),
    );
  }
});

test("a stop is sent only once speech is known to be there", async () => {
  const page = speechPage();
  page.send({ type: "kelmo.tts.stop" });
  await settle();
  assert.equal(page.calls.length, 0, "a stop before any question invokes nothing");

  page.send({ type: "kelmo.tts.ping" });
  await settle();
  page.send({ type: "kelmo.tts.stop" });
  await settle();
  assert.deepEqual(
    page.commands("tts_stop").map((call) => call.args),
    [{}],
  );
});

test("ignores untrusted speech, the bridge's own pong and foreign messages", async () => {
  const page = speechPage();
  page.send({ type: "kelmo.tts.ping" });
  await settle();
  page.calls.length = 0;
  page.send({ type: "kelmo.tts.speak", text: "salam" }, { origin: "https://example.org" });
  page.send({ type: "kelmo.tts.pong" });
  page.send({ type: "kelmo.tts.other" });
  page.send({ type: "kelmo.ttsspeak", text: "salam" });
  page.send("kelmo.tts.speak");
  page.send(null);
  page.send({ type: 5 });
  await settle();
  assert.deepEqual(page.calls, []);
});

test("a second run in one document leaves one speech listener", async () => {
  const page = speechPage();
  page.run();
  page.send({ type: "kelmo.tts.ping" });
  await settle();
  assert.equal(pongs(page).length, 1);
  assert.equal(page.commands("tts_available").length, 1);
});

test("without the global page API there is no native speech", async () => {
  const page = makePage({ api: false });
  page.send({ type: "kelmo.tts.ping" });
  page.send({ type: "kelmo.tts.speak", text: "salam" });
  await settle();
  assert.equal(pongs(page).length, 0);
  assert.deepEqual(page.calls, [], "the internal page bridge is not used for speech");
});
