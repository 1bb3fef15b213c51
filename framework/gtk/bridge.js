// The native end of the page bridge, run in an isolated script world of
// every frame: the page's scripts cannot reach or change it, so the address
// it puts before each call is that of the document that sends it (a pending
// navigation never changes it; history.pushState keeps its origin). It takes
// the page's "__shell:call" events, sends them on as one text,
//   the document's address, "\n", then the page's call as it stands
//   (id "\n" JSON(cmd) "\n" JSON(args)),
// and hands the shell's answer ({"id":N,"ok":...} or {"id":N,"err":...})
// back to the page as "__shell:reply".
(function () {
  "use strict";
  if (window.__shellBridge) return;
  window.__shellBridge = true;
  const handler = window.webkit && window.webkit.messageHandlers.__shell;
  if (!handler) return;
  const doc = document;

  function reply(detail) {
    doc.dispatchEvent(new CustomEvent("__shell:reply", { detail }));
  }

  doc.addEventListener("__shell:call", (event) => {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    event.preventDefault();
    handler.postMessage(location.href + "\n" + detail).then(reply, (error) => {
      const id = Number(detail.slice(0, detail.indexOf("\n")));
      if (!Number.isSafeInteger(id)) return;
      reply(JSON.stringify({ id, err: String(error && error.message ? error.message : error) }));
    });
  });

  doc.dispatchEvent(new CustomEvent("__shell:ready"));
})();
