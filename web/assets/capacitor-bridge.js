// Mobile shim. In the mobile build the page runs inside the Capacitor
// runtime, whose FileManager plugin answers the file commands that the
// desktop shell answers here; this script gives the page the same invoke
// entry over that plugin. In the desktop shell there is no Capacitor, and
// the script only says so.
(function () {
  "use strict";
  var capacitor = window.Capacitor;
  if (!capacitor) {
    console.error("Capacitor not loaded");
    return;
  }
  var plugin = capacitor.Plugins && capacitor.Plugins.FileManager;
  var commands = [
    "fm_roots",
    "fm_list",
    "fm_copy",
    "fm_move",
    "fm_rename",
    "fm_mkdir",
    "fm_new_file",
    "fm_trash",
    "fm_props",
    "fm_preview",
    "fm_search",
    "fm_open",
    "fm_share",
  ];

  function asError(failure) {
    if (failure && failure.message) return new Error(failure.message);
    return new Error(String(failure));
  }

  window.__SHELL_IPC__ = {
    invoke: function (command, args) {
      if (commands.indexOf(command) < 0) {
        return Promise.reject(new Error("Unknown command: " + command));
      }
      return new Promise(function (resolve) {
        resolve(plugin[command](args));
      }).catch(function (failure) {
        throw asError(failure);
      });
    },
  };
})();
