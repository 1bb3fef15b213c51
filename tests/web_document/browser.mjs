// A real WebKit browser for the page tests: Xvfb, WebKitWebDriver and the
// MiniBrowser of WebKitGTK, driven by selenium-webdriver. The pages are
// served by a small local HTTP server; a "/native/" prefix serves them with
// a stand-in of the shell's IPC entry put in first, as the desktop shell's
// initialization script would.
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import http from "node:http";
import net from "node:net";
import path from "node:path";
import { Builder } from "selenium-webdriver";
import { assetsDir } from "./pages.mjs";

export const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

export function browserAvailable() {
  const onPath = (name) =>
    (process.env.PATH || "").split(":").some((dir) => existsSync(path.join(dir, name)));
  return existsSync(miniBrowser) && onPath("Xvfb") && onPath("WebKitWebDriver");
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
    response.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" });
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve({ server, origin: `http://127.0.0.1:${server.address().port}` }));
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1400x1000x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "pipe", "ignore"],
    });
    let text = "";
    xvfb.on("error", reject);
    xvfb.stdout.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve({ process: xvfb, display: `:${text.trim()}` });
    });
  });
}

async function waitForDriver(url, deadline) {
  while (Date.now() < deadline) {
    try {
      const answer = await fetch(`${url}/status`);
      if (answer.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

// One browser session; `dark` runs the browser with a dark colour scheme.
export async function startBrowser({ dark = false } = {}) {
  const xvfb = await startXvfb();
  const port = await freePort();
  const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], {
    stdio: "ignore",
    env: { ...process.env, DISPLAY: xvfb.display },
  });
  const url = `http://127.0.0.1:${port}`;
  await waitForDriver(url, Date.now() + 20000);
  const driver = await new Builder()
    .usingServer(url)
    .withCapabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": {
        binary: miniBrowser,
        args: ["--automation", ...(dark ? ["--dark-mode"] : [])],
      },
    })
    .build();
  return {
    driver,
    async stop() {
      await driver.quit().catch(() => {});
      driverProcess.kill();
      xvfb.process.kill();
    },
  };
}

// Sizes the window so that the page's viewport is `width` CSS pixels wide.
export async function setViewportWidth(driver, width, height = 800) {
  for (let attempt = 0; attempt < 3; attempt++) {
    const inner = await driver.executeScript("return window.innerWidth");
    if (inner === width) return;
    const rect = await driver.manage().window().getRect();
    await driver.manage().window().setRect({ width: rect.width + (width - inner), height });
  }
}
