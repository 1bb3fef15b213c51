// Opens the embedded pages from web/assets in jsdom, as a webview would:
// scripts run, and the page's own style sheet and shim load. The page script
// app.js is left out: its behaviour has tests of its own.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";
import path from "node:path";
import { JSDOM, ResourceLoader, VirtualConsole } from "jsdom";

export const assetsDir = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../web/assets",
);

export function assetText(name) {
  return readFileSync(path.join(assetsDir, name), "utf8");
}

// The page script as the build joins it from the modules of web/app.
export function pageScriptText() {
  const { joinPageScript } = createRequire(import.meta.url)("../../tools/page_script/join.js");
  return joinPageScript(path.join(assetsDir, "../app"), "main.js");
}

class AssetLoader extends ResourceLoader {
  fetch(url, options) {
    if (url.endsWith("/app.js")) return null;
    return super.fetch(url, options);
  }
}

// `globals` are set on the window before the document is parsed, like the
// initialization scripts of the desktop shell. Resolves once the page has
// loaded, with the window and the console errors it wrote.
export function openPage(name, { globals = {}, language } = {}) {
  const errors = [];
  const virtualConsole = new VirtualConsole();
  virtualConsole.on("error", (...args) => errors.push(args.join(" ")));
  virtualConsole.on("jsdomError", (error) => errors.push(`jsdom: ${error.message}`));
  const dom = new JSDOM(assetText(name), {
    url: pathToFileURL(path.join(assetsDir, name)).href,
    runScripts: "dangerously",
    resources: new AssetLoader(),
    pretendToBeVisual: true,
    virtualConsole,
    beforeParse(window) {
      Object.assign(window, globals);
      if (language !== undefined) {
        Object.defineProperty(window.navigator, "language", {
          value: language,
          configurable: true,
        });
      }
    },
  });
  return new Promise((resolve) => {
    dom.window.addEventListener("load", () => resolve({ window: dom.window, errors }));
  });
}
