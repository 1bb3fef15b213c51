import { test } from "node:test";
import assert from "node:assert/strict";
import { assetText, openPage, pageScriptText } from "./pages.mjs";

const shell = () => ({ __SHELL_IPC__: { invoke: () => Promise.resolve(null) } });
const display = (window, id) => window.getComputedStyle(window.document.getElementById(id)).display;

test("in a browser the document shows only the landing card, and the body scrolls", async () => {
  const { window } = await openPage("index.html");
  const root = window.document.documentElement;
  assert.equal(root.className, "web");
  assert.equal(display(window, "app"), "none");
  assert.notEqual(display(window, "landing"), "none");
  assert.equal(window.getComputedStyle(window.document.body).overflow, "auto");
  // Even a script that would show the application leaves it hidden here.
  window.document.getElementById("app").hidden = false;
  assert.equal(display(window, "app"), "none");
});

test("an IPC entry without an invoke function is not the desktop shell", async () => {
  const { window } = await openPage("index.html", { globals: { __SHELL_IPC__: { invoke: "no" } } });
  assert.equal(window.document.documentElement.className, "web");
});

test("inside the desktop shell the landing card never shows, even before app.js runs", async () => {
  const { window } = await openPage("index.html", { globals: shell() });
  assert.equal(window.document.documentElement.className, "native");
  assert.equal(display(window, "landing"), "none");
  assert.equal(window.getComputedStyle(window.document.body).overflow, "hidden");
  // The application stays hidden until its script shows it.
  assert.equal(display(window, "app"), "none");
  window.document.getElementById("app").hidden = false;
  assert.equal(display(window, "app"), "flex");
  assert.equal(display(window, "landing"), "none");
});

test("the face is chosen before the style sheet and every other script", async () => {
  const { window } = await openPage("index.html");
  const head = [...window.document.head.children].map(
    (el) => el.tagName + (el.src ? ":" + el.getAttribute("src") : ""),
  );
  const inline = head.indexOf("SCRIPT");
  assert.ok(inline >= 0 && inline < head.indexOf("LINK"));
  const body = [...window.document.body.children];
  assert.equal(body[0].getAttribute("src"), "capacitor-bridge.js");
  assert.equal(body.at(-1).getAttribute("src"), "app.js");
});

test("in the desktop shell the shim writes its one error and changes nothing", async () => {
  const entry = shell().__SHELL_IPC__;
  const { window, errors } = await openPage("index.html", { globals: { __SHELL_IPC__: entry } });
  assert.deepEqual(errors, ["Capacitor not loaded"]);
  assert.equal(window.__SHELL_IPC__, entry);
});

test("document head and root", async () => {
  const { window } = await openPage("index.html");
  const doc = window.document;
  const root = doc.documentElement;
  assert.deepEqual([root.lang, root.dir, root.dataset.panel], ["fa", "rtl", "file-manager"]);
  assert.equal(doc.characterSet, "UTF-8");
  assert.equal(
    doc.querySelector('meta[name="viewport"]').content,
    "width=device-width,initial-scale=1",
  );
  assert.equal(doc.querySelector('meta[name="kelmo-version"]').content, "1.0.0.1");
  assert.equal(doc.title, "virirovoruz — کلمو");
  assert.equal(doc.querySelector('link[rel="stylesheet"]').getAttribute("href"), "style.css");
});

test("landing card", async () => {
  const { window } = await openPage("index.html");
  const landing = window.document.getElementById("landing");
  assert.equal(landing.tagName, "MAIN");
  const img = landing.querySelector("img");
  assert.deepEqual(
    [img.getAttribute("src"), img.width, img.height, img.alt],
    ["icon.svg", 128, 128, ""],
  );
  assert.equal(landing.querySelector("h1").textContent, "virirovoruz");
  assert.equal(
    landing.querySelector("p").textContent,
    "پرونده‌ها و پوشه‌هایِ رایانه را می‌گرداند، رونوشت می‌کند، جابه‌جا می‌کند، نام عوض می‌کند و به سطلِ بازیافت می‌فرستد — بی اینترنت و بی ورود، برایِ ویندوز و لینوکس.",
  );
  const link = landing.querySelector("a.get");
  assert.equal(link.getAttribute("href"), "/app/fendal-desktop/");
  assert.equal(link.textContent, "دریافت از فندالٔ رایانه");
});

test("application skeleton: every element the script finds by id", async () => {
  const { window } = await openPage("index.html");
  const doc = window.document;
  const el = (id) => doc.getElementById(id);
  assert.ok(el("app").hidden);
  const nav = [
    ["back", "back"],
    ["fwd", "forward"],
    ["up", "up"],
    ["reload", "refresh"],
  ];
  for (const [id, key] of nav) {
    assert.equal(el(id).className, "ib", id);
    assert.equal(el(id).type, "button", id);
    assert.equal(el(id).dataset.tTitle, key, id);
    assert.ok(el(id).querySelector("svg.i"), id);
    assert.equal(el(id).closest("header").className, "top", id);
  }
  assert.equal(el("crumbs").className, "crumbs");
  const q = el("q");
  assert.deepEqual(
    [q.type, q.getAttribute("autocomplete"), q.getAttribute("spellcheck")],
    ["search", "off", "false"],
  );
  assert.equal(q.closest("label").className, "search");
  assert.ok(q.closest("label").querySelector("svg.i"));
  assert.equal(el("cmdbar").className, "cmdbar");
  const body = el("main").parentElement;
  assert.equal(body.className, "body");
  assert.deepEqual(
    [...body.children].map((c) => c.id),
    ["side", "main", "preview"],
  );
  assert.equal(el("main").tabIndex, 0);
  assert.equal(el("list").parentElement, el("main"));
  assert.ok(el("preview").hidden);
  assert.equal(el("status").className, "status");
  for (const id of ["menu", "scrim", "toast"]) {
    assert.ok(el(id).hidden, id);
    assert.equal(el(id).className, id, id);
  }
  assert.equal(el("dlg").parentElement, el("scrim"));
  assert.equal(el("dlg").className, "dialog");
  assert.equal(el("dlg").getAttribute("role"), "dialog");
  assert.equal(el("dlg").getAttribute("aria-modal"), "true");
  // The order of the application's parts, top to bottom.
  assert.deepEqual(
    [...el("app").children].map((c) => c.id || c.className),
    ["top", "cmdbar", "body", "status", "menu", "scrim", "toast"],
  );
});

test("right to left, the back and forward icons are mirrored, up and reload are not", async () => {
  const { window } = await openPage("index.html", { globals: shell() });
  const transform = (id) =>
    window.getComputedStyle(window.document.querySelector(`#${id} .i`)).transform;
  assert.equal(transform("back"), "scaleX(-1)");
  assert.equal(transform("fwd"), "scaleX(-1)");
  assert.notEqual(transform("up"), "scaleX(-1)");
  assert.notEqual(transform("reload"), "scaleX(-1)");
  window.document.documentElement.dir = "ltr";
  assert.notEqual(transform("back"), "scaleX(-1)");
});

test("the hidden attribute keeps preview, menu, dialog layer and toast hidden", async () => {
  const { window } = await openPage("index.html", { globals: shell() });
  window.document.getElementById("app").hidden = false;
  for (const id of ["preview", "menu", "scrim", "toast"])
    assert.equal(display(window, id), "none", id);
  window.document.getElementById("scrim").hidden = false;
  assert.equal(display(window, "scrim"), "flex");
});

// The two palettes, as the style sheet must hold them.
const palettes = {
  "--bg": ["#f3f3f3", "#1f1f1f"],
  "--surface": ["#f9f9f9", "#272727"],
  "--card": ["#ffffff", "#2b2b2b"],
  "--text": ["#1b1b1b", "#fff"],
  "--muted": ["#5d5d5d", "#c3c3c3"],
  "--line": ["#e5e5e5", "#383838"],
  "--line2": ["#d6d6d6", "#454545"],
  "--accent": ["#005fb8", "#60cdff"],
  "--accent-fg": ["#fff", "#000"],
  "--hover": ["rgba(0, 0, 0, .04)", "rgba(255, 255, 255, .05)"],
  "--sel": ["#cce8ff", "#0f3a5a"],
  "--sel-line": ["#99d1ff", "#1d6fa5"],
  "--folder": ["#e8b13f", "#f2c14e"],
};

test("style sheet: light and dark value of every palette colour", () => {
  const css = assetText("style.css");
  for (const [name, [light, dark]] of Object.entries(palettes)) {
    assert.ok(css.includes(`${name}: light-dark(${light}, ${dark});`), name);
  }
  assert.match(
    css,
    /--shadow: 0 8px 32px light-dark\(rgba\(0, 0, 0, \.14\), rgba\(0, 0, 0, \.5\)\),\s+0 2px 6px light-dark\(rgba\(0, 0, 0, \.08\), transparent\);/,
  );
});

test("style sheet: the root pins a theme with data-theme, else the system chooses", async () => {
  const { window } = await openPage("index.html", { globals: shell() });
  const root = window.document.documentElement;
  const scheme = () => window.getComputedStyle(root).getPropertyValue("color-scheme");
  assert.equal(scheme(), "light dark");
  root.dataset.theme = "light";
  assert.equal(scheme(), "light");
  root.dataset.theme = "dark";
  assert.equal(scheme(), "dark");
});

test("style sheet: the font face loads vazirmatn-var.woff2, weights 100 to 900, blocking", () => {
  const css = assetText("style.css");
  const face = css.match(/@font-face\s*{([^}]*)}/)[1];
  assert.match(face, /font-family: "Vazirmatn";/);
  assert.match(face, /src: url\("vazirmatn-var\.woff2"\) format\("woff2"\);/);
  assert.match(face, /font-weight: 100 900;/);
  assert.match(face, /font-display: block;/);
});

// The class names the page script and the document draw with, from their
// source: class attributes (with the names inside their ${...} parts),
// classList calls and className assignments, in either quote style.
function drawnClasses(source) {
  const names = new Set();
  const quoted = /(['"])\s*([a-z][a-z0-9-]*)\s*\1/g;
  for (const literal of classAttributes(source)) {
    for (const [, , inner] of literal.matchAll(quoted)) names.add(inner);
    for (const word of literal.replace(/\$\{[^}]*\}/g, " ").split(/\s+/)) if (word) names.add(word);
  }
  for (const [, , name] of source.matchAll(
    /classList\.(?:add|remove|toggle)\((['"])([a-z0-9-]+)\1/g,
  ))
    names.add(name);
  for (const [, , name] of source.matchAll(/className = (['"])([a-z0-9-]+)\1/g)) names.add(name);
  // Lists of classes built up and joined into an attribute.
  for (const [, , name] of source.matchAll(/classes(?:\.push\(| = \[)(['"])([a-z0-9-]+)\1/g))
    names.add(name);
  return names;
}

// The values of class="..." attributes; a ${...} part inside one may hold
// quotes of its own.
function classAttributes(source) {
  const values = [];
  for (let at = source.indexOf('class="'); at !== -1; at = source.indexOf('class="', at + 1)) {
    let end = at + 'class="'.length;
    for (let depth = 0; end < source.length && (depth > 0 || source[end] !== '"'); ++end) {
      if (source.startsWith("${", end)) ++depth;
      else if (source[end] === "}" && depth > 0) --depth;
    }
    values.push(source.slice(at + 'class="'.length, end));
  }
  return values;
}

test("style sheet and page script speak the same class names", () => {
  const css = assetText("style.css")
    .replace(/\/\*[\s\S]*?\*\//g, "")
    .replace(/url\([^)]*\)|"[^"]*"/g, "");
  const styled = new Set(
    [...css.matchAll(/\.([a-z][a-z0-9-]*)/g)].map((m) => m[1]).filter((n) => !/^\d/.test(n)),
  );
  const drawn = new Set([
    ...drawnClasses(pageScriptText()),
    ...drawnClasses(assetText("index.html")),
  ]);
  // The faces come from the head script; the rows' box and slice are laid
  // out by the script itself.
  for (const name of ["native", "web"]) drawn.add(name);
  const unstyled = [...drawn].filter(
    (name) => !styled.has(name) && !["rows", "slice"].includes(name),
  );
  const unused = [...styled].filter((name) => !drawn.has(name));
  assert.deepEqual({ unstyled, unused }, { unstyled: [], unused: [] });
});
