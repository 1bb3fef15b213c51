// The native end of the page bridge, run in an isolated script world of
// every frame: the page's scripts cannot reach or change it, so the address
// it puts before each call is that of the document that sends it (a pending
// navigation never changes it; history.pushState keeps its origin). It takes
// the page's "__shell:call" events, sends them on as one text,
//   a token of the call's own, "\n", the document's mark, "\n", the
//   document's address, "\n", then the page's call as it stands
//   (id "\n" JSON(cmd) "\n" JSON(args)),
// and hands the shell's answer ({"id":N,"ok":...} or {"id":N,"err":...})
// back to the page as "__shell:reply". A call still running after a moment
// may have parts of its answer waiting ahead of it: the bridge pulls them by
// the call's token, which never leaves this world, and hands each to the
// page as "__shell:part" until the shell says the answer has gone.
// Events come to this world marked with the document they are for: the
// mark is made here for each document and never leaves this world but to
// the shell, so an event sent to the document before this one, still on its
// way as the window moved on, is dropped, not handed to the page that
// follows.
(function () {
  "use strict";
  if (window.__shellBridge) return;
  window.__shellBridge = true;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.__shell;
  if (!handler) return;
  const partHandler = handlers.__shell_part;
  const doc = document;
  // Quick calls are answered before this, and never pull.
  const PULL_AFTER_MS = 10;
  // Once parts come, a second pull is under way beside the first, so that the
  // next part is on its way while the page makes the records of the last one.
  const PULLS_AT_ONCE = 2;

  function reply(detail) {
    doc.dispatchEvent(new CustomEvent("__shell:reply", { detail }));
  }

  function newToken() {
    const bytes = crypto.getRandomValues(new Uint8Array(16));
    let token = "";
    for (const byte of bytes) token += (byte < 16 ? "0" : "") + byte.toString(16);
    return token;
  }

  const mark = newToken();
  Object.defineProperty(window, "__shellEvent", {
    value: (to, detail) => {
      if (to !== mark || typeof detail !== "string") return;
      doc.dispatchEvent(new CustomEvent("__shell:event", { detail }));
    },
  });
  // A document the webview brings back from its back/forward cache is the
  // same document, listeners and all: the shell hears of it, or its events
  // would stay with the document it left for.
  const backHandler = handlers.__shell_back;
  if (backHandler && window === window.top) {
    window.addEventListener("pageshow", (event) => {
      if (event.persisted) backHandler.postMessage(mark).catch(() => {});
    });
  }

  // An empty part, or a refusal, ends the pulls of a call; `pulls.count`
  // are under way.
  function pull(token, pulls) {
    partHandler.postMessage(token + "\n" + location.href).then(
      (part) => {
        if (typeof part !== "string" || part === "") return;
        doc.dispatchEvent(new CustomEvent("__shell:part", { detail: part }));
        pull(token, pulls);
        if (pulls.count < PULLS_AT_ONCE) {
          pulls.count++;
          pull(token, pulls);
        }
      },
      () => {},
    );
  }

  doc.addEventListener("__shell:call", (event) => {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    event.preventDefault();
    const token = newToken();
    const pulling = partHandler ? setTimeout(() => pull(token, { count: 1 }), PULL_AFTER_MS) : 0;
    const answered = (text) => {
      clearTimeout(pulling);
      reply(text);
    };
    handler
      .postMessage(token + "\n" + mark + "\n" + location.href + "\n" + detail)
      .then(answered, (error) => {
        clearTimeout(pulling);
        const id = Number(detail.slice(0, detail.indexOf("\n")));
        if (!Number.isSafeInteger(id)) return;
        reply(JSON.stringify({ id, err: String(error && error.message ? error.message : error) }));
      });
  });

  doc.dispatchEvent(new CustomEvent("__shell:ready"));
})();
