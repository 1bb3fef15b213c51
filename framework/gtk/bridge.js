// The native end of the page bridge, run in an isolated script world of
// every frame: the page's scripts cannot reach or change it, so the frame
// facts it puts before each call (whether this is the top frame, and this
// frame's address) are the frame's own. It takes the page's "__shell:call"
// events, sends them on as one text,
//   "T" or "F", the frame's address, "\n", then the page's call as it stands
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
  const top = window.top === window ? "T" : "F";

  function reply(detail) {
    doc.dispatchEvent(new CustomEvent("__shell:reply", { detail }));
  }

  doc.addEventListener("__shell:call", (event) => {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    event.preventDefault();
    handler.postMessage(top + location.href + "\n" + detail).then(reply, (error) => {
      const id = Number(detail.slice(0, detail.indexOf("\n")));
      if (!Number.isSafeInteger(id)) return;
      reply(JSON.stringify({ id, err: String(error && error.message ? error.message : error) }));
    });
  });

  doc.dispatchEvent(new CustomEvent("__shell:ready"));
})();
