// The native end of the page bridge, run in an isolated script world of
// every frame: the page's scripts cannot reach or change it, so the frame
// facts it adds to each call (this frame's address and whether it is the top
// frame) are the frame's own. It takes the page's "__shell:call" events,
// sends them to the shell and hands the answers back as "__shell:reply".
(function () {
  "use strict";
  if (window.__shellBridge) return;
  window.__shellBridge = true;
  const handler = window.webkit && window.webkit.messageHandlers.__shell;
  if (!handler) return;
  const doc = document;
  const isTop = window.top === window;

  function reply(id, envelope) {
    // envelope is {"ok":...} or {"err":...}; the page parses it once.
    doc.dispatchEvent(
      new CustomEvent("__shell:reply", { detail: '{"id":' + id + "," + envelope.slice(1) }),
    );
  }

  doc.addEventListener("__shell:call", (event) => {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    event.preventDefault();
    const first = detail.indexOf("\n");
    const second = detail.indexOf("\n", first + 1);
    const id = Number(detail.slice(0, first));
    if (first < 0 || second < 0 || !Number.isSafeInteger(id)) return;
    const message = {
      cmd: detail.slice(first + 1, second),
      args: detail.slice(second + 1),
      href: location.href,
      top: isTop,
    };
    handler.postMessage(message).then(
      (envelope) => reply(id, envelope),
      (error) => reply(id, JSON.stringify({ err: String(error && error.message ? error.message : error) })),
    );
  });

  doc.dispatchEvent(new CustomEvent("__shell:ready"));
})();
