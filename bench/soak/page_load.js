// Runs inside the program's own page: keeps `concurrency` page calls in
// flight, each a random served command with random arguments, until told
// to stop, and counts what comes back. Installed once as window.__soak.
//   window.__soakStart({ sandbox, concurrency, seed, callLimitMs, only })
//   window.__soakStop()      no new calls; those in flight still count
//   window.__soak            the counts so far
(function () {
  "use strict";
  let seed = 1;
  // A small fast generator, so that a run can be repeated.
  function random() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  }
  const below = (n) => Math.floor(random() * n);
  const pick = (list) => list[below(list.length)];
  const maybe = (value) => (random() < 0.8 ? value : undefined);

  function text(max) {
    const alphabet = [
      "a",
      "B",
      "7",
      " ",
      "-",
      ".",
      "_",
      "é",
      "ß",
      "ک",
      "😀",
      "\u202e",
      "\\",
      '"',
      "<",
      "&",
      "%",
      "\t",
      "\u0000",
    ];
    let out = "";
    for (let n = below(max); n > 0; n--) out += pick(alphabet);
    return out;
  }
  // Now and then an argument of the wrong type, or one left out.
  function wrong(value) {
    const r = random();
    if (r < 0.04) return undefined;
    if (r < 0.08) return pick([null, 42, -1, true, [], {}, "x", 1e308, [[["deep"]]]]);
    return value;
  }

  let sandbox = "/nonexistent";
  // Names never hold "/" and are never "." or "..": every path stays in the sandbox.
  const name = () =>
    pick([
      "a",
      "b",
      "f.txt",
      "note.md",
      "new folder",
      "ünï cødé",
      "x (2).txt",
      "seed",
      "missing",
      text(12).replace(/[/.]/g, "_") || "e",
    ]);
  const folder = () =>
    pick([sandbox, sandbox + "/a", sandbox + "/b", sandbox + "/c/d", sandbox + "/missing"]);
  const path = () => folder() + "/" + name();
  const source = () =>
    pick([sandbox + "/src/f" + below(20) + ".txt", sandbox + "/src/seed", path()]);
  const panelUrls = [
    "https://app.kelmo.io/app/x",
    "https://app.kelmo.io/",
    "https://app.kelmo.io:8443/",
  ];
  const otherUrls = [
    "http://app.kelmo.io/x",
    "https://evil.example/",
    "https://x.kelmo.io/",
    "not an address",
    "",
  ];
  // A panel window opens once per label: labels of the windows that can
  // open come from a few, so that a run holds a few windows, not thousands.
  function openWindowArgs() {
    const opens = random() < 0.5;
    const url = opens ? pick(panelUrls) : pick([...otherUrls, text(30)]);
    const label = opens
      ? pick(["soak-a", "soak-b", "kelmo-battle-soak", "!!", undefined])
      : maybe(text(60));
    return {
      url: wrong(url),
      width: maybe(below(9000)),
      height: maybe(below(5000)),
      label,
      title: maybe(text(20)),
    };
  }
  // kelmo_open_app_window starts the whole program again (its own
  // executable, which no stand-in can replace): it gets only addresses it
  // refuses, so a run never fills the machine with programs.
  const refusedAppUrl = () =>
    pick([
      "http://app.kelmo.io/x",
      "https://evil.example/",
      "not an address",
      "",
      "https://x.kelmo.io/",
      "app://localhost/",
      text(30),
    ]);
  const base64 = () =>
    pick([
      "",
      "QUJD",
      "SGVsbG8sIHdvcmxkIQ==",
      "not*base64",
      btoa(Array.from(text(40), (c) => (c.charCodeAt(0) > 255 ? "?" : c)).join("")),
      "QUJD".repeat(below(2000)),
    ]);
  const installer = () =>
    pick([
      "setup.exe",
      "Setup.MSI",
      "app.AppImage",
      "pkg.deb",
      "../../evil.exe",
      "no-kind.txt",
      text(20),
      "",
    ]);
  // Process ids above the kernel's largest: nothing can be hit.
  const pid = () => pick([4194305, 2147483647, 4294967295, 0]);

  // The served commands with their arguments. Left out, because they end
  // the program or its windows (or the run's own page):
  //   kelmo_update_install      starts the installer, then exits the program
  //   kelmo_window_ctl "close"  closes the window (every other op is called)
  //   plugin:window|close, plugin:window|destroy
  //   kelmo_signin_forget_here  sends the calling window to the panel address
  const table = {
    fm_list: () => ({ path: wrong(pick([folder(), path(), sandbox + "/src"])) }),
    fm_copy: () => ({
      sources: wrong([source(), ...(random() < 0.3 ? [source()] : [])]),
      dest: wrong(folder()),
    }),
    fm_move: () => ({ sources: wrong([source()]), dest: wrong(folder()) }),
    fm_open: () => ({ path: wrong(path()) }),
    fm_roots: () => ({}),
    fm_props: () => ({ path: wrong(pick([path(), folder(), source()])) }),
    fm_trash: () => ({
      paths: wrong([pick([path(), folder() === sandbox ? sandbox + "/a" : folder(), source()])]),
    }),
    fm_mkdir: () => ({ path: wrong(pick([folder(), path()])) }),
    fm_rename: () => ({
      path: wrong(path()),
      name: wrong(pick([name(), "a/b", "", ".", "..", text(10)])),
    }),
    fm_search: () => ({
      root: wrong(pick([sandbox, folder()])),
      query: wrong(pick(["f", "txt", "é", "", text(5)])),
      limit: maybe(wrong(below(500))),
    }),
    fm_preview: () => ({ path: wrong(pick([source(), path()])) }),
    fm_new_file: () => ({ path: wrong(path()) }),
    tts_stop: () => ({}),
    tts_speak: () => ({
      text: wrong(text(60)),
      lang: maybe(pick(["fa", "en", "ar", "xx", text(5)])),
      rate: maybe(wrong(random() * 4 - 1)),
    }),
    tts_available: () => ({}),
    pty_kill: () => ({ id: wrong(below(5)) }),
    pty_spawn: () => ({
      shell: maybe(text(8)),
      cwd: maybe(sandbox),
      cols: maybe(below(300)),
      rows: maybe(below(100)),
    }),
    pty_write: () => ({ id: wrong(below(5)), data: wrong(text(20)) }),
    pty_shells: () => ({}),
    pty_resize: () => ({ id: wrong(below(5)), cols: wrong(below(300)), rows: wrong(below(100)) }),
    sysmon_run: () => ({ cmd: wrong(pick(["true", "ls", text(10)])) }),
    sysmon_kill: () => ({ pid: wrong(pid()), tree: maybe(random() < 0.5) }),
    sysmon_gpus: () => ({}),
    sysmon_startup: () => ({}),
    sysmon_snapshot: () => ({}),
    sysmon_services: () => ({}),
    sysmon_priority: () => ({
      pid: wrong(pid()),
      level: wrong(pick(["high", "low", "normal", text(5)])),
    }),
    sysmon_processes: () => ({}),
    sysmon_app_windows: () => ({}),
    kelmo_rd_info: () => ({}),
    kelmo_rd_start: () => ({}),
    kelmo_rd_new_password: () => ({}),
    kelmo_rd_set_password: () => ({ password: wrong(text(12)) }),
    kelmo_gate_open: () => ({}),
    kelmo_gate_show: () => ({}),
    kelmo_app_ready: () => ({}),
    kelmo_window_ctl: () => ({
      op: wrong(
        pick([
          "size",
          "front",
          "ontop",
          "notontop",
          "framed",
          "frameless",
          "maximize",
          "minimize",
          "fullscreen",
          "Size",
          text(6),
        ]),
      ),
      width: maybe(wrong(below(9000))),
      height: maybe(wrong(below(5000))),
    }),
    kelmo_open_window: openWindowArgs,
    kelmo_open_app_window: () => ({ url: wrong(refusedAppUrl()) }),
    kelmo_signin_mint: () => ({}),
    kelmo_signin_share: () => ({}),
    kelmo_signin_state: () => ({}),
    kelmo_signin_forget: () => ({}),
    kelmo_update_begin: () => ({
      filename: wrong(installer()),
      total: maybe(wrong(below(1 << 20))),
    }),
    kelmo_update_chunk: () => ({ data: wrong(base64()) }),
    kelmo_fendal_begin: () => ({
      filename: wrong(installer()),
      total: maybe(wrong(below(1 << 20))),
    }),
    kelmo_fendal_chunk: () => ({ data: wrong(base64()) }),
    kelmo_fendal_cancel: () => ({}),
    kelmo_fendal_launch: () => ({
      path: wrong(
        pick([
          sandbox + "/kelmo-app",
          sandbox + "/kelmo-app/kelmo.exe",
          "C:\\kelmo\\x.exe",
          sandbox + "/src/f1.txt",
          text(20),
        ]),
      ),
    }),
    kelmo_fendal_install: () => ({ kind: maybe(pick(["exe", "msi", text(4)])) }),
    kelmo_fendal_installed: () => ({}),
    // The framework's own commands that pages use.
    "plugin:event|emit": () => ({
      event: pick(["soak", "pty-data", text(8)]),
      payload: maybe(pick([1, text(40), { a: [1, { b: text(5) }] }, null])),
    }),
    "plugin:event|listen": () => ({ event: pick(["soak", text(8)]), handler: 0 }),
    "plugin:app|version": () => ({}),
    "plugin:path|join": () => ({ paths: wrong([folder(), name()]) }),
    "plugin:path|resolve_directory": () => ({
      directory: pick(["home", "temp", "download", text(5)]),
    }),
    "plugin:window|get_all_windows": () => ({}),
    "plugin:window|inner_size": () => ({}),
    "plugin:window|is_visible": () => ({}),
  };
  let names = Object.keys(table);

  const soak = {
    sent: 0,
    answered: 0,
    ok: 0,
    refused: 0,
    inFlight: 0,
    slowestMs: 0,
    overdue: 0,
    byCommand: {},
    running: false,
    workers: 0,
  };
  window.__soak = soak;

  async function one(callLimitMs) {
    const command = pick(names);
    const args = table[command]();
    const counts = (soak.byCommand[command] ??= { sent: 0, ok: 0, refused: 0 });
    soak.sent++;
    counts.sent++;
    soak.inFlight++;
    const started = performance.now();
    let late = false;
    const overdue = setTimeout(() => {
      late = true;
      soak.overdue++;
    }, callLimitMs);
    try {
      await window.__SHELL__.core.invoke(command, args);
      soak.ok++;
      counts.ok++;
    } catch (_) {
      soak.refused++;
      counts.refused++;
    } finally {
      clearTimeout(overdue);
      if (late) soak.overdue--;
      soak.inFlight--;
      soak.answered++;
      soak.slowestMs = Math.max(soak.slowestMs, performance.now() - started);
    }
  }

  async function worker(callLimitMs) {
    soak.workers++;
    while (soak.running) await one(callLimitMs);
    soak.workers--;
  }

  window.__soakStart = ({ sandbox: folderOfRun, concurrency, seed: start, callLimitMs, only }) => {
    sandbox = folderOfRun;
    if (only) names = names.filter((name) => new RegExp(only).test(name));
    seed = start;
    soak.running = true;
    for (let i = 0; i < concurrency; i++) worker(callLimitMs);
  };
  window.__soakStop = () => {
    soak.running = false;
  };
})();
