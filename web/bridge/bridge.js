// The page bridge script. The shell's windows run it at the start of every
// document, in every frame, before any script of the page, so the platform's
// pages get the desktop's powers without a change on their side.
//
// Four independent parts, each in a scope of its own so that an early return
// of one leaves the others untouched:
//   1. speech bridge            (any frame)
//   2. launcher guard           (top frame only)
//   3. app-store install bridge (frames on the store page's path)
//   4. splash hand-over         (top frame only)
// No part may throw into the page: every step catches its own failures.
(function () {
  "use strict";

  // Filled in from the build settings: the platform's registrable domain.
  const PLATFORM_DOMAIN = "@KELMO_PLATFORM_DOMAIN@".toLowerCase();

  // Whether the lower-case host name `host` is the platform's domain or a host
  // below it.
  function isPlatformHost(host) {
    return host === PLATFORM_DOMAIN || host.endsWith("." + PLATFORM_DOMAIN);
  }

  // The invoke of the framework's global page API, bound to it, or null.
  function globalInvoke() {
    const shell = window.__SHELL__;
    const core = shell && shell.core;
    return core && typeof core.invoke === "function" ? core.invoke.bind(core) : null;
  }

  // The invoke of the framework's internal page bridge, bound to it, or null.
  function ipcInvoke() {
    const ipc = window.__SHELL_IPC__;
    return ipc && typeof ipc.invoke === "function" ? ipc.invoke.bind(ipc) : null;
  }

  function errorText(error) {
    if (typeof error === "string") return error;
    if (error && typeof error.message === "string") return error.message;
    return String(error);
  }

  // 1. Speech bridge. The platform's panels post their speech messages to
  // their parent frame; a panel that is the top frame of a shell window has
  // its own window as parent, so the messages arrive here.
  (function speechBridge() {
    const TYPE_PREFIX = "kelmo.tts.";
    const TEXT_LIMIT = 400;
    const DEFAULT_LANG = "fa-IR";
    const DEFAULT_RATE = 1.0;
    const MAX_RATE = 2;

    try {
      if (window.__KELMO_DESKTOP_BRIDGE_INSTALLED__) return;
      window.__KELMO_DESKTOP_BRIDGE_INSTALLED__ = true;
      window.__KELMO_DESKTOP__ = true;
    } catch (e) {
      return;
    }

    // Availability is asked of the shell at most once per document.
    let probed = false;
    let available = false;

    function isTrustedSender(event) {
      const origin = event.origin;
      // An opaque origin equals no other: "null" is this document's own only
      // when the message comes from this very window, never from a frame
      // around or beside a sandboxed page.
      if (origin === "null") return window.origin === "null" && event.source === window;
      if (origin === window.origin) return true;
      let host;
      try {
        host = new URL(origin).hostname;
      } catch (e) {
        return false;
      }
      return isPlatformHost(host) || host === "localhost" || host === "127.0.0.1";
    }

    function speechText(value) {
      if (typeof value !== "string") return "";
      let cut = value.slice(0, TEXT_LIMIT);
      // A cut through a surrogate pair would hand the engine half a character.
      const last = cut.charCodeAt(TEXT_LIMIT - 1);
      if (value.length > TEXT_LIMIT && last >= 0xd800 && last <= 0xdbff) cut = cut.slice(0, -1);
      return cut.trim();
    }

    function speechRate(value) {
      return typeof value === "number" && value > 0 && value <= MAX_RATE ? value : DEFAULT_RATE;
    }

    // Resolves to whether native speech is there. While the first question
    // is unanswered, later ones see false.
    function askAvailable() {
      if (probed) return Promise.resolve(available);
      probed = true;
      let answer = null;
      try {
        const invoke = globalInvoke();
        answer = invoke ? invoke("tts_available", {}) : null;
      } catch (e) {
        answer = null;
      }
      if (!answer || typeof answer.then !== "function") {
        available = false;
        return Promise.resolve(false);
      }
      return Promise.resolve(answer).then(
        (value) => (available = Boolean(value)),
        () => (available = false),
      );
    }

    // Speaking and stopping are not awaited: the page has nothing to wait for.
    function invokeUnawaited(command, args) {
      try {
        const invoke = globalInvoke();
        if (invoke) invoke(command, args);
      } catch (e) {
        // Nothing to tell the page.
      }
    }

    function onSpeak(data) {
      const text = speechText(data.text);
      if (!text) return;
      const lang = typeof data.lang === "string" ? data.lang : DEFAULT_LANG;
      const rate = speechRate(data.rate);
      askAvailable().then((ok) => {
        if (ok) invokeUnawaited("tts_speak", { text, lang, rate });
      });
    }

    function onStop() {
      if (available) invokeUnawaited("tts_stop", {});
    }

    function onPing(event) {
      const target = event.source || window;
      const targetOrigin = event.origin === "null" ? "*" : event.origin;
      askAvailable().then((ok) => {
        if (!ok) return;
        try {
          target.postMessage({ type: TYPE_PREFIX + "pong" }, targetOrigin);
        } catch (e) {
          // The asking frame may be gone.
        }
      });
    }

    function onMessage(event) {
      const data = event.data;
      if (!data || typeof data !== "object") return;
      if (typeof data.type !== "string" || !data.type.startsWith(TYPE_PREFIX)) return;
      if (!isTrustedSender(event)) return;
      if (data.type === TYPE_PREFIX + "speak") onSpeak(data);
      else if (data.type === TYPE_PREFIX + "stop") onStop();
      else if (data.type === TYPE_PREFIX + "ping") onPing(event);
    }

    try {
      window.addEventListener("message", (event) => {
        try {
          onMessage(event);
        } catch (e) {
          // A malformed message changes nothing.
        }
      });
    } catch (e) {
      // Without a listener the page keeps its own speech.
    }
  })();

  // 2. Launcher guard. Apps hosted under a path prefix sometimes send the
  // window to the host's root, where the platform's launcher lives; the guard
  // sends such a window back to its start address, with a bounce counter so a
  // start address that itself ends on the launcher cannot loop forever.
  (function launcherGuard() {
    const APP_PREFIX = "/app/";
    const BROWSER_APP = "/app/browser";
    const ENTRY_PATHS = ["", "/", "/index.html", "/index.htm", "/home"];
    const KEEP_PARAMS = [
      "auth",
      "next",
      "redirect",
      "share",
      "kelmo_sso",
      "signin",
      "login",
      "ticket",
    ];
    const BOUNCE_KEY = "kelmo.scope.bounce";
    const BOUNCE_RUN_MS = 15000;
    const MAX_BOUNCES = 3;
    const MAX_ADDRESS_BOUNCES = 2;

    function sameOrigin(a, b) {
      return a.protocol === b.protocol && a.host === b.host;
    }

    // The address to send the window back to, or "" to leave it alone.
    function scopeTarget(start, here, referrer) {
      try {
        const startUrl = new URL(start);
        const hereUrl = new URL(here);
        if (!sameOrigin(hereUrl, startUrl)) return "";
        const own = /^\/app\/([^/]+)/.exec(startUrl.pathname);
        if (!own) return "";
        const ownPath = APP_PREFIX + own[1];
        if (ownPath === BROWSER_APP) return "";
        if (hereUrl.pathname === ownPath || hereUrl.pathname.startsWith(ownPath + "/")) return "";
        if (KEEP_PARAMS.some((name) => hereUrl.searchParams.has(name))) return "";
        if (ENTRY_PATHS.includes(hereUrl.pathname)) return startUrl.href;
        // A page that the launcher's entry page opened belongs to the launcher.
        // (A referrer that does not parse leaves the window alone, by the catch below.)
        if (referrer) {
          const referrerUrl = new URL(referrer);
          if (sameOrigin(referrerUrl, startUrl) && ENTRY_PATHS.includes(referrerUrl.pathname)) {
            return startUrl.href;
          }
        }
        return "";
      } catch (e) {
        return "";
      }
    }

    // Counts bounces in the session storage; answers false when that cannot be used.
    function bounceWithRecord(target) {
      let count = 0;
      const now = Date.now();
      try {
        const stored = window.sessionStorage.getItem(BOUNCE_KEY);
        if (stored !== null) {
          const record = JSON.parse(stored);
          if (
            record &&
            typeof record === "object" &&
            typeof record.t === "number" &&
            typeof record.n === "number" &&
            now - record.t < BOUNCE_RUN_MS
          ) {
            count = record.n | 0;
          }
        }
        if (count >= MAX_BOUNCES) return true;
        window.sessionStorage.setItem(BOUNCE_KEY, JSON.stringify({ n: count + 1, t: now }));
      } catch (e) {
        return false;
      }
      location.replace(target);
      return true;
    }

    // Without session storage the count travels in the address itself.
    function bounceWithAddressCount(target, here) {
      const match = /[?&]klb=(\d+)/.exec(here);
      const seen = match ? Number(match[1]) | 0 : 0;
      if (seen >= MAX_ADDRESS_BOUNCES) return;
      const next = new URL(target);
      next.searchParams.set("klb", String(seen + 1));
      location.replace(next.href);
    }

    try {
      if (window.__KL_SCOPE_GUARD__) return;
      window.__KL_SCOPE_GUARD__ = true;
      window.__klScopeTarget = scopeTarget;
    } catch (e) {
      return;
    }

    try {
      if (window.top !== window) return;
      const start = window.__KL_PANEL_URL;
      if (typeof start !== "string" || !start) return;
      const here = document.URL;
      let referrer = "";
      try {
        referrer = String(document.referrer || "");
      } catch (e) {
        referrer = "";
      }
      const target = scopeTarget(start, here, referrer);
      if (!target) return;
      if (!bounceWithRecord(target)) bounceWithAddressCount(target, here);
    } catch (e) {
      // The guard never stands in a page's way.
    }
  })();

  // 3. App-store install bridge. The store page speaks a message protocol on
  // its own window; here it is answered through the shell's store commands.
  // An install job passes DOWNLOADING -> VERIFYING -> INSTALLING -> INSTALLED,
  // and any step may end it in FAILED or CANCELLED instead.
  (function storeInstallBridge() {
    const STORE_PATH = "/app/fendal-desktop";
    const CHUNK_BYTES = 2 * 1024 * 1024;
    const BASE64_SLICE = 0x8000;
    const PROGRESS_INTERVAL_MS = 500;
    const SIZE_TOLERANCE = 4096;

    try {
      const path = location.pathname;
      if (path !== STORE_PATH && !path.startsWith(STORE_PATH + "/")) return;
      if (!globalInvoke() && !ipcInvoke()) return;
    } catch (e) {
      return;
    }

    // Install jobs by key; a job lives from its install message to its end.
    const jobs = new Map();
    // The shell keeps a single store download, so installs take turns: each
    // job waits for every job begun before it.
    let queueTail = Promise.resolve();

    function invoke(command, args) {
      try {
        const invokeFn = globalInvoke() || ipcInvoke();
        if (!invokeFn) return Promise.reject(new Error("no shell"));
        return Promise.resolve(invokeFn(command, args));
      } catch (e) {
        return Promise.reject(e);
      }
    }

    function reply(fields) {
      try {
        window.postMessage(Object.assign({ kelmoFendalReply: 1 }, fields), window.origin);
      } catch (e) {
        // A reply that cannot be posted has no one to tell.
      }
    }

    function postState(key, state, extra) {
      reply(Object.assign({ op: "state", key, state }, extra));
    }

    function resolveAddress(url) {
      try {
        return new URL(url, document.URL).href;
      } catch (e) {
        return String(url);
      }
    }

    // The last segment of the address, percent-decoded, else the key + ".exe".
    function fileNameOf(address, key) {
      const beforeQuery = address.split("?")[0];
      const segment = beforeQuery.slice(beforeQuery.lastIndexOf("/") + 1);
      if (!segment) return String(key) + ".exe";
      try {
        return decodeURIComponent(segment);
      } catch (e) {
        throw new Error("bad file name");
      }
    }

    // A byte count given as a number or a numeric text; 0 when there is none.
    function byteCount(value) {
      const count = Number(value);
      return Number.isFinite(count) ? count : 0;
    }

    function toBase64(bytes) {
      let binary = "";
      for (let i = 0; i < bytes.length; i += BASE64_SLICE) {
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + BASE64_SLICE));
      }
      return btoa(binary);
    }

    function sendChunk(pieces, length) {
      const bytes = new Uint8Array(length);
      let offset = 0;
      for (const piece of pieces) {
        bytes.set(piece, offset);
        offset += piece.length;
      }
      return invoke("kelmo_fendal_chunk", { data: toBase64(bytes) });
    }

    function newJob() {
      let markCancelled;
      const job = {
        cancelled: false,
        controller: typeof AbortController === "function" ? new AbortController() : null,
        whenCancelled: new Promise((resolve) => (markCancelled = resolve)),
        cancel() {
          job.cancelled = true;
          markCancelled();
          try {
            if (job.controller) job.controller.abort();
          } catch (e) {
            // The download may already be over.
          }
        },
      };
      return job;
    }

    function forgetJob(key, job) {
      if (jobs.get(key) === job) jobs.delete(key);
    }

    // Downloads the installer into the shell and starts its install; answers
    // what the shell's install answered.
    async function downloadAndInstall(msg, address, job) {
      const key = msg.key;
      const fileName = fileNameOf(address, key);
      postState(key, "downloading");
      const response = await fetch(address, {
        credentials: "include",
        signal: job.controller ? job.controller.signal : undefined,
      });
      if (response.status < 200 || response.status > 299 || !response.body) {
        throw new Error("download " + response.status);
      }
      let reportedAt = Date.now();
      const catalogueSize = byteCount(msg.size);
      const total = byteCount(response.headers.get("Content-Length")) || catalogueSize;
      await invoke("kelmo_fendal_begin", { filename: fileName, total: total || null });

      // The shell gets the bytes in order, in chunks of at least 2 MiB (only
      // the last one smaller), one chunk at a time.
      const reader = response.body.getReader();
      let pieces = [];
      let buffered = 0;
      let received = 0;
      let reportedBytes = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (job.cancelled) throw new Error("cancelled");
        if (done) break;
        pieces.push(value);
        buffered += value.length;
        received += value.length;
        const now = Date.now();
        if (now - reportedAt >= PROGRESS_INTERVAL_MS) {
          const rate = ((received - reportedBytes) * 1000) / (now - reportedAt);
          reply({ op: "progress", key, received, total, rate });
          reportedAt = now;
          reportedBytes = received;
        }
        if (buffered >= CHUNK_BYTES) {
          await sendChunk(pieces, buffered);
          pieces = [];
          buffered = 0;
        }
      }
      if (buffered > 0) await sendChunk(pieces, buffered);
      reply({ op: "progress", key, received, total: total || received, rate: 0 });

      postState(key, "verifying");
      if (catalogueSize !== 0 && Math.abs(received - catalogueSize) > SIZE_TOLERANCE) {
        throw new Error("size differs from the catalogue");
      }
      postState(key, "installing");
      return invoke("kelmo_fendal_install", { kind: msg.kind ? msg.kind : null });
    }

    // A download address: "https://", a host of the platform named in plain
    // labels (letters, digits and "-"), with no user name or port, then "/".
    function isPlatformAddress(address) {
      const start = /^https:\/\/([a-z0-9.-]+)\//i.exec(address);
      if (!start) return false;
      const host = start[1].toLowerCase();
      if (!isPlatformHost(host)) return false;
      const below = host.slice(0, Math.max(0, host.length - PLATFORM_DOMAIN.length - 1));
      return below === "" || below.split(".").every((label) => label !== "");
    }

    async function runInstall(msg) {
      const key = msg.key;
      const address = resolveAddress(msg.url);
      if (!isPlatformAddress(address)) {
        postState(key, "failed", { reason: "not a Kelmo address" });
        return;
      }
      const job = newJob();
      jobs.set(key, job);

      const previous = queueTail;
      let endTurn;
      const turnEnded = new Promise((resolve) => (endTurn = resolve));
      queueTail = Promise.all([previous, turnEnded]);
      let hasTurn = false;
      try {
        await Promise.race([previous, job.whenCancelled]);
        if (job.cancelled) throw new Error("cancelled");
        hasTurn = true;
        const answer = await downloadAndInstall(msg, address, job);
        forgetJob(key, job);
        if (answer && answer.exit === 0) {
          postState(key, "installed", { path: typeof answer.path === "string" ? answer.path : "" });
        } else {
          const code = answer != null && answer.exit != null ? answer.exit : "?";
          postState(key, "failed", { reason: "installer exit " + code });
        }
      } catch (error) {
        const wasCancelled = job.cancelled;
        forgetJob(key, job);
        // Only a job that had its turn can own the shell's download.
        const dropped = hasTurn ? invoke("kelmo_fendal_cancel", {}).catch(() => null) : null;
        postState(key, wasCancelled ? "cancelled" : "failed", { reason: errorText(error) });
        // The next job must not begin before the shell has dropped this one.
        await dropped;
      } finally {
        endTurn();
      }
    }

    function onMessage(event) {
      const msg = event.data;
      if (event.source !== window || !msg || typeof msg !== "object" || msg.kelmoFendal !== 1) {
        return;
      }
      switch (msg.op) {
        case "hello":
          reply({ op: "hello", ok: true });
          break;
        case "installed":
          invoke("kelmo_fendal_installed", {}).then(
            (apps) => reply({ op: "installed", id: msg.id, apps: apps || [] }),
            () => reply({ op: "installed", id: msg.id, apps: [] }),
          );
          break;
        case "launch":
          invoke("kelmo_fendal_launch", { path: msg.path == null ? "" : String(msg.path) }).then(
            () => reply({ op: "launched", id: msg.id }),
            (error) => reply({ op: "launched", id: msg.id, error: errorText(error) }),
          );
          break;
        case "cancel": {
          const job = jobs.get(msg.key);
          if (job) job.cancel();
          break;
        }
        case "install":
          runInstall(msg);
          break;
      }
    }

    try {
      window.addEventListener("message", (event) => {
        try {
          onMessage(event);
        } catch (e) {
          // A malformed message changes nothing.
        }
      });
      reply({ op: "hello", ok: true });
    } catch (e) {
      // Without a listener the store page finds no bridge.
    }
  })();

  // 4. Splash hand-over: once the top document has loaded and painted, tell
  // the shell the page is ready, so the splash window can close. A page with
  // <meta name="kelmo-splash" content="manual"> reports readiness itself.
  (function splashHandOver() {
    const SPLASH_DELAY_MS = 120;

    function optedOut() {
      for (const meta of document.getElementsByTagName("meta")) {
        if (
          meta.getAttribute("name") === "kelmo-splash" &&
          meta.getAttribute("content") === "manual"
        ) {
          return true;
        }
      }
      return false;
    }

    function reportReady() {
      try {
        const invoke = ipcInvoke();
        const answer = invoke ? invoke("kelmo_app_ready") : null;
        // Only the main window's own page may report; elsewhere the refusal is expected.
        if (answer && typeof answer.catch === "function") answer.catch(() => null);
      } catch (e) {
        // The splash watchdog's time limit still ends the splash.
      }
    }

    function handOver() {
      try {
        if (optedOut()) return;
        // A hidden document gets no animation frames, and the main window stays
        // hidden behind the splash until its page is ready: there it only waits.
        if (document.visibilityState === "hidden") {
          setTimeout(reportReady, SPLASH_DELAY_MS);
        } else {
          window.requestAnimationFrame(() => setTimeout(reportReady, SPLASH_DELAY_MS));
        }
      } catch (e) {
        // As above.
      }
    }

    try {
      if (window.top !== window || !ipcInvoke()) return;
      if (document.readyState === "complete") handOver();
      else window.addEventListener("load", handOver, { once: true });
    } catch (e) {
      // As above.
    }
  })();
})();
