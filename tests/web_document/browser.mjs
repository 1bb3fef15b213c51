// A real WebKit browser for the page tests: the MiniBrowser of WebKitGTK,
// driven by selenium-webdriver through the end-to-end harness. The pages are
// served by a small local HTTP server; a "/native/" prefix serves them with
// a stand-in of the shell's IPC entry put in first, as the desktop shell's
// initialization script would.
import { existsSync, readFileSync } from "node:fs";
import http from "node:http";
import path from "node:path";
import { launch } from "../e2e/harness.mjs";
import { assetsDir } from "./pages.mjs";

export const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

export function browserAvailable() {
  const onPath = (name) =>
    (process.env.PATH || "").split(":").some((dir) => existsSync(path.join(dir, name)));
  return existsSync(miniBrowser) && ["Xvfb", "openbox", "WebKitWebDriver"].every(onPath);
}

const types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".woff2": "font/woff2",
};

// Folders beside web/assets that hold the generated and npm-provided assets.
export function servePages({ fontFile, generatedDir, shellStub }) {
  const extra = {
    "/vazirmatn.woff2": fontFile,
    "/vazirmatn-var.woff2": fontFile,
    "/icon.png": path.join(generatedDir, "icon-256.png"),
    "/app.js": path.join(generatedDir, "app.js"),
  };
  const server = http.createServer((request, response) => {
    let name = new URL(request.url, "http://localhost").pathname;
    const native = name.startsWith("/native/");
    if (native) name = name.slice("/native".length);
    const file = extra[name] ?? path.join(assetsDir, path.basename(name));
    if (!existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    let body = readFileSync(file);
    if (native && name.endsWith(".html")) {
      body = body.toString("utf8").replace("<head>", `<head>\n<script>${shellStub}</script>`);
    }
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] ?? "application/octet-stream",
    });
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () =>
      resolve({ server, origin: `http://127.0.0.1:${server.address().port}` }),
    );
  });
}

// One browser session; `dark` runs the browser with a dark colour scheme.
export async function startBrowser({ dark = false } = {}) {
  const { driver, close } = await launch({
    binary: miniBrowser,
    browserName: "MiniBrowser",
    args: dark ? ["--dark-mode"] : [],
  });
  return { driver, stop: close };
}

// Sizes the window so that the page's viewport is `width` CSS pixels wide.
export async function setViewportWidth(driver, width, height = 800) {
  for (let attempt = 0; attempt < 3; attempt++) {
    const inner = await driver.executeScript("return window.innerWidth");
    if (inner === width) return;
    const rect = await driver.manage().window().getRect();
    await driver
      .manage()
      .window()
      .setRect({ width: rect.width + (width - inner), height });
  }
}
