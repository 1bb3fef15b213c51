"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { makePage, appOrigin } = require("./harness.js");

const start = `${appOrigin}/app/file-manager?standalone=1&sv=1.0.0.4`;
const launcher = `${appOrigin}/`;

test("the scope target sends only the launcher's pages back to the start address", () => {
  const page = makePage();
  const scopeTarget = page.window.__klScopeTarget;
  const back = new URL(start).href;
  const cases = [
    // [here, referrer, target]
    [`${appOrigin}`, "", back],
    [`${appOrigin}/`, "", back],
    [`${appOrigin}/index.html`, "", back],
    [`${appOrigin}/index.htm`, "", back],
    [`${appOrigin}/home`, "", back],
    [`${appOrigin}/Home`, "", ""],
    [`${appOrigin}/home/`, "", ""],
    [`${appOrigin}/?auth=1&next=/x`, "", ""],
    [`${appOrigin}/?next=`, "", ""],
    [`${appOrigin}/?ticket`, "", ""],
    [`${appOrigin}/?kelmo_sso=1`, "", ""],
    [`${appOrigin}/?lang=fa`, "", back],
    [`${appOrigin}/app/file-manager`, launcher, ""],
    [`${appOrigin}/app/file-manager/`, launcher, ""],
    [`${appOrigin}/app/file-manager/deep/page?x=1`, launcher, ""],
    [`${appOrigin}/app/file-managerx`, "", ""],
    [`${appOrigin}/app/file-managerx`, launcher, back],
    [`${appOrigin}/app/file-managerx`, `${appOrigin}/app/file-manager`, ""],
    [`${appOrigin}/api/state`, "", ""],
    [`${appOrigin}/api/state`, `${appOrigin}/home`, back],
    [`${appOrigin}/api/state`, `${appOrigin}/home/`, ""],
    [`${appOrigin}/api/state?login=1`, launcher, ""],
    [`${appOrigin}/api/state`, `${appOrigin}/?next=1`, back],
    [`${appOrigin}/api/state`, "https://example.org/", ""],
    [`${appOrigin}/api/state`, "not an address", ""],
    ["https://example.org/", "", ""],
    [`${appOrigin}:8443/`, "", ""],
    [`http://${new URL(appOrigin).host}/`, "", ""],
    ["app://localhost/index.html", "", ""],
    ["not an address", "", ""],
  ];
  for (const [here, referrer, target] of cases) {
    assert.equal(scopeTarget(start, here, referrer), target, `${here} from "${referrer}"`);
  }
});

test("the scope target never acts for the browser app or a start outside /app/", () => {
  const scopeTarget = makePage().window.__klScopeTarget;
  for (const own of [
    `${appOrigin}/app/browser`,
    `${appOrigin}/app/browser?x=1`,
    `${appOrigin}/app/`,
    `${appOrigin}/app//x`,
    `${appOrigin}/apps/x`,
    `${appOrigin}/`,
    "not an address",
  ]) {
    assert.equal(scopeTarget(own, `${appOrigin}/`, ""), "", own);
  }
  assert.equal(
    scopeTarget(`${appOrigin}/app/browser2`, `${appOrigin}/`, ""),
    `${appOrigin}/app/browser2`,
  );
});

function landing(options = {}) {
  return makePage({ url: launcher, panelUrl: start, ...options });
}

function storedRecord(page) {
  return JSON.parse(page.window.sessionStorage.getItem("kelmo.scope.bounce"));
}

test("a landing on the launcher goes back to the start address with replace", () => {
  const before = Date.now();
  const page = landing();
  assert.deepEqual(page.navigations(), [{ url: new URL(start).href, replacement: true }]);
  const record = storedRecord(page);
  assert.deepEqual(Object.keys(record), ["n", "t"]);
  assert.equal(record.n, 1);
  assert.ok(record.t >= before && record.t <= Date.now());
});

test("a run of bounces stops after three within 15 s, and starts over after a pause", () => {
  let record = null;
  let clock = 1_000_000;
  function land() {
    const page = landing({
      beforeRun(window) {
        window.Date.now = () => clock;
        if (record !== null) window.sessionStorage.setItem("kelmo.scope.bounce", record);
      },
    });
    record = page.window.sessionStorage.getItem("kelmo.scope.bounce");
    return page.navigations().length;
  }
  assert.deepEqual([land(), land(), land(), land()], [1, 1, 1, 0]);
  assert.equal(JSON.parse(record).n, 3);
  clock += 15_000;
  assert.equal(land(), 1);
  assert.deepEqual(JSON.parse(record), { n: 1, t: clock });
});

test("the stored bounce record decides whether the window stays", () => {
  const now = 5_000_000;
  const cases = [
    // [stored text, bounces, record afterwards]
    [JSON.stringify({ n: 3, t: now - 1000 }), 0, { n: 3, t: now - 1000 }],
    [JSON.stringify({ n: 3, t: now - 20_000 }), 1, { n: 1, t: now }],
    [JSON.stringify({ n: 2.9, t: now - 1000 }), 1, { n: 3, t: now }],
    [JSON.stringify({ n: "3", t: now - 1000 }), 1, { n: 1, t: now }],
    ["null", 1, { n: 1, t: now }],
    ["[]", 1, { n: 1, t: now }],
  ];
  for (const [stored, bounces, after] of cases) {
    const page = landing({
      beforeRun(window) {
        window.Date.now = () => now;
        window.sessionStorage.setItem("kelmo.scope.bounce", stored);
      },
    });
    assert.equal(page.navigations().length, bounces, stored);
    assert.deepEqual(storedRecord(page), after, stored);
  }
});

test("without usable session storage the count travels in the address as klb", () => {
  const breakStorage = (window) => {
    window.Storage.prototype.getItem = () => {
      throw new window.DOMException("denied", "SecurityError");
    };
  };
  const cases = [
    // [landing address, where the window goes (null: it stays)]
    [launcher, `${new URL(start).href}&klb=1`],
    [`${appOrigin}/?klb=1`, `${new URL(start).href}&klb=2`],
    [`${appOrigin}/?x=1&klb=2`, null],
    [`${appOrigin}/?klb=7`, null],
    [`${appOrigin}/#klb=1`, `${new URL(start).href}&klb=1`],
    [`${appOrigin}/?klb=`, `${new URL(start).href}&klb=1`],
  ];
  for (const [url, target] of cases) {
    const page = landing({ url, beforeRun: breakStorage });
    assert.deepEqual(
      page.navigations().map((n) => n.url),
      target ? [target] : [],
      url,
    );
  }

  const notJson = landing({
    beforeRun: (window) => window.sessionStorage.setItem("kelmo.scope.bounce", "{oops"),
  });
  assert.deepEqual(
    notJson.navigations().map((n) => n.url),
    [`${new URL(start).href}&klb=1`],
  );

  const klbInStart = landing({
    panelUrl: `${start}&klb=1`,
    beforeRun: breakStorage,
  });
  assert.deepEqual(
    klbInStart.navigations().map((n) => n.url),
    [`${new URL(start).href}&klb=1`],
  );
});

test("the guard stays out of child frames, pages without a start address and second runs", () => {
  const child = landing({
    beforeRun(window) {
      window._top = {};
    },
  });
  assert.equal(child.navigations().length, 0);
  assert.equal(typeof child.window.__klScopeTarget, "function");

  for (const panelUrl of [undefined, "", 42]) {
    const page = landing({ panelUrl });
    assert.equal(page.navigations().length, 0, String(panelUrl));
    assert.equal(typeof page.window.__klScopeTarget, "function");
  }

  const twice = landing();
  twice.run();
  assert.equal(twice.navigations().length, 1);
  assert.equal(twice.window.__KL_SCOPE_GUARD__, true);
});

test("a page opened from the launcher's entry page goes back; one opened from an app stays", () => {
  const fromLauncher = landing({ url: `${appOrigin}/app/chess`, referrer: `${appOrigin}/home` });
  assert.equal(fromLauncher.navigations().length, 1);
  const fromApp = landing({
    url: `${appOrigin}/app/chess`,
    referrer: `${appOrigin}/app/file-manager`,
  });
  assert.equal(fromApp.navigations().length, 0);
});
