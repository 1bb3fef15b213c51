// The framework's own page objects, installed at the start of every document
// of every frame before any page script:
//   window.__SHELL_IPC__  the internal page bridge: invoke(cmd, args) -> Promise
//   window.__SHELL__      the global page API: core, event, app, path, window
//
// Calls leave the page as DOM events that the native bridge (a script in an
// isolated world, out of the page's reach) takes, stamps with this frame's
// origin and sends on; answers and events come back the same way. The DOM is
// the only thing both worlds share, so every message is a string.
//   "__shell:call"   page -> bridge, detail: id "\n" JSON(cmd) "\n" JSON(args)
//   "__shell:reply"  bridge -> page, detail: {"id":N,"ok":value} | {"id":N,"err":text},
//                    and {"id":N,"ok":value,"tables":[path,...]} when arrays of
//                    records in the value travel as tables: [[key,...], value, ...],
//                    the keys once and then each record's values in their order
//                    (a key given as [key, text, source] has no values: the text
//                    followed by the record's value of `source`; nor has one
//                    given as [key, bit]: the boolean bit `bit` of a number
//                    that ends each row; nor has one given as
//                    [key, [text, ...], source, [count, ...]]: the records come
//                    in runs of those counts, each run's taking its text followed
//                    by the value of `source`; one given as [key, source] has
//                    numbers: each added to the record's value of `source`)
//                    (each path leads from the value to one table, by keys and indices)
//                    and when records went ahead of it as parts, also
//                    "parts":{"at":path,"pulled":K,"late":[table,...]}: the records
//                    of the K parts taken, then of each late table, come before
//                    those of the array at `path`
//   "__shell:part"   bridge -> page, detail: {"id":N,"part":table}, records of a call's
//                    answer sent ahead of it
//   "__shell:event"  bridge -> page, detail: {"event":name,"payload":value}
//   "__shell:ready"  bridge -> page, once the bridge listens
(function () {
  "use strict";
  if (window.__SHELL_IPC__) return;

  // Taken now, before page scripts can replace them.
  const doc = document;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const listen = EventTarget.prototype.addEventListener;
  const CustomEventCtor = CustomEvent;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const PromiseCtor = Promise;
  const defineProperty = Object.defineProperty;
  const freeze = Object.freeze;
  const isArray = Array.isArray;

  const pending = new Map();
  let queued = [];
  let nextId = 1;

  function send(detail) {
    const event = new CustomEventCtor("__shell:call", { detail, cancelable: true });
    // The bridge cancels the events it takes; until it runs, calls wait.
    if (dispatch.call(doc, event)) queued.push(detail);
  }

  function invoke(cmd, args) {
    return new PromiseCtor((resolve, reject) => {
      let text;
      try {
        text = stringify(args === undefined ? {} : args);
      } catch (error) {
        reject(String(error && error.message ? error.message : error));
        return;
      }
      if (text === undefined) text = "null";
      const id = nextId++;
      pending.set(id, { resolve, reject });
      send(id + "\n" + stringify(String(cmd)) + "\n" + text);
    });
  }

  listen.call(doc, "__shell:ready", () => {
    const waiting = queued;
    queued = [];
    for (const detail of waiting) send(detail);
  });

  // A record made whole by one object literal is far quicker to make than
  // one grown a key at a time. Each maker takes the keys k, the function v
  // that answers a value of the row (its start, the column) and the row's
  // start a.
  const MAKE_RECORD = [
    null,
    (k, v, a) => ({ [k[0]]: v(a, 0) }),
    (k, v, a) => ({ [k[0]]: v(a, 0), [k[1]]: v(a, 1) }),
    (k, v, a) => ({ [k[0]]: v(a, 0), [k[1]]: v(a, 1), [k[2]]: v(a, 2) }),
    (k, v, a) => ({ [k[0]]: v(a, 0), [k[1]]: v(a, 1), [k[2]]: v(a, 2), [k[3]]: v(a, 3) }),
    (k, v, a) => ({
      [k[0]]: v(a, 0),
      [k[1]]: v(a, 1),
      [k[2]]: v(a, 2),
      [k[3]]: v(a, 3),
      [k[4]]: v(a, 4),
    }),
    (k, v, a) => ({
      [k[0]]: v(a, 0),
      [k[1]]: v(a, 1),
      [k[2]]: v(a, 2),
      [k[3]]: v(a, 3),
      [k[4]]: v(a, 4),
      [k[5]]: v(a, 5),
    }),
    (k, v, a) => ({
      [k[0]]: v(a, 0),
      [k[1]]: v(a, 1),
      [k[2]]: v(a, 2),
      [k[3]]: v(a, 3),
      [k[4]]: v(a, 4),
      [k[5]]: v(a, 5),
      [k[6]]: v(a, 6),
    }),
    (k, v, a) => ({
      [k[0]]: v(a, 0),
      [k[1]]: v(a, 1),
      [k[2]]: v(a, 2),
      [k[3]]: v(a, 3),
      [k[4]]: v(a, 4),
      [k[5]]: v(a, 5),
      [k[6]]: v(a, 6),
      [k[7]]: v(a, 7),
    }),
    (k, v, a) => ({
      [k[0]]: v(a, 0),
      [k[1]]: v(a, 1),
      [k[2]]: v(a, 2),
      [k[3]]: v(a, 3),
      [k[4]]: v(a, 4),
      [k[5]]: v(a, 5),
      [k[6]]: v(a, 6),
      [k[7]]: v(a, 7),
      [k[8]]: v(a, 8),
    }),
    (k, v, a) => ({
      [k[0]]: v(a, 0),
      [k[1]]: v(a, 1),
      [k[2]]: v(a, 2),
      [k[3]]: v(a, 3),
      [k[4]]: v(a, 4),
      [k[5]]: v(a, 5),
      [k[6]]: v(a, 6),
      [k[7]]: v(a, 7),
      [k[8]]: v(a, 8),
      [k[9]]: v(a, 9),
    }),
    (k, v, a) => ({
      [k[0]]: v(a, 0),
      [k[1]]: v(a, 1),
      [k[2]]: v(a, 2),
      [k[3]]: v(a, 3),
      [k[4]]: v(a, 4),
      [k[5]]: v(a, 5),
      [k[6]]: v(a, 6),
      [k[7]]: v(a, 7),
      [k[8]]: v(a, 8),
      [k[9]]: v(a, 9),
      [k[10]]: v(a, 10),
    }),
    (k, v, a) => ({
      [k[0]]: v(a, 0),
      [k[1]]: v(a, 1),
      [k[2]]: v(a, 2),
      [k[3]]: v(a, 3),
      [k[4]]: v(a, 4),
      [k[5]]: v(a, 5),
      [k[6]]: v(a, 6),
      [k[7]]: v(a, 7),
      [k[8]]: v(a, 8),
      [k[9]]: v(a, 9),
      [k[10]]: v(a, 10),
      [k[11]]: v(a, 11),
    }),
  ];

  // What a table's columns hold.
  const PLAIN = 0; // a value of its own
  const FLAG = 1; // a bit of the number that ends each row
  const DERIVED = 2; // a text followed by the value of an earlier column
  const GROUPED = 3; // its run's text, followed by the value of an earlier column
  const OFFSET = 4; // a number of its own added to the value of an earlier column

  // A table back into its records, each with its keys in the table's order,
  // just as JSON.parse would have made them. A column given as
  // [key, text, source] has no values of its own: each record's value is the
  // text followed by its value of the earlier column `source`. Nor has a
  // column given as [key, bit]: its values are booleans, bit `bit` of the
  // number that ends each row. Nor has a column given as
  // [key, [text, ...], source, [count, ...]]: the records come in runs, the
  // first count[0] of them take text 0, the next count[1] text 1, and so
  // on, each followed by the record's value of `source`. A column given as
  // [key, source] holds numbers: each record's value is its number added to
  // its value of `source`.
  function recordsOf(table) {
    const columns = table[0];
    const keys = [];
    const kinds = [];
    const texts = []; // a flag's mask, a derived column's text, a grouped one's list
    const places = []; // where in the row a column's own value is
    const sources = []; // a derived or grouped column's source: its key, and its place
    const sourcePlaces = [];
    const counts = []; // a grouped column's runs
    const plainPlaces = new Map();
    let width = 0;
    let flags = 0;
    let plainSources = true;
    for (const column of columns) {
      const listed = Array.isArray(column);
      const kind = !listed
        ? PLAIN
        : column.length === 2
          ? typeof column[1] === "string"
            ? OFFSET
            : FLAG
          : column.length === 4
            ? GROUPED
            : DERIVED;
      keys.push(listed ? column[0] : column);
      kinds.push(kind);
      texts.push(
        kind === FLAG ? 2 ** column[1] : kind === PLAIN || kind === OFFSET ? null : column[1],
      );
      counts.push(kind === GROUPED ? column[3] : null);
      places.push(kind === PLAIN || kind === OFFSET ? width++ : -1);
      const source = kind === OFFSET ? column[1] : kind >= DERIVED ? column[2] : null;
      sources.push(source);
      sourcePlaces.push(kind >= DERIVED ? plainPlaces.get(source) : -1);
      if (kind === PLAIN) plainPlaces.set(column, places[places.length - 1]);
      if (kind >= DERIVED && !plainPlaces.has(source)) plainSources = false;
      if (kind === FLAG) flags = 1;
    }
    const flagsAt = width;
    width += flags;
    const records = new Array(width ? (table.length - 1) / width : 0);
    // A grouped column's text for each record, from its runs.
    const rowTexts = counts.map((runs, c) => {
      if (!runs) return null;
      const each = new Array(records.length);
      let row = 0;
      for (let run = 0; run < runs.length; run++)
        for (let n = 0; n < runs[run] && row <= records.length; n++) each[row++] = texts[c][run];
      if (row !== records.length) throw new Error("runs that do not cover the records");
      return each;
    });
    let r = 0;
    const make = MAKE_RECORD[keys.length];
    if (make && plainSources) {
      // Each record whole at once, its sources read from the row.
      const value = (a, c) => {
        switch (kinds[c]) {
          case PLAIN:
            return table[a + places[c]];
          case FLAG:
            return (table[a + flagsAt] & texts[c]) !== 0;
          case DERIVED:
            return texts[c] + table[a + sourcePlaces[c]];
          case GROUPED:
            return rowTexts[c][r] + table[a + sourcePlaces[c]];
          default:
            return table[a + places[c]] + table[a + sourcePlaces[c]];
        }
      };
      for (let a = 1; r < records.length; r++, a += width) records[r] = make(keys, value, a);
      return records;
    }
    for (let a = 1; r < records.length; r++, a += width) {
      const record = {};
      for (let c = 0; c < keys.length; c++) {
        const kind = kinds[c];
        record[keys[c]] =
          kind === PLAIN
            ? table[a + places[c]]
            : kind === FLAG
              ? (table[a + flagsAt] & texts[c]) !== 0
              : kind === DERIVED
                ? texts[c] + record[sources[c]]
                : kind === GROUPED
                  ? rowTexts[c][r] + record[sources[c]]
                  : table[a + places[c]] + record[sources[c]];
      }
      records[r] = record;
    }
    return records;
  }

  // The value with what is at `path` (keys and indices) replaced by change(it).
  function changedAt(value, path, change) {
    if (path.length === 0) return change(value);
    let holder = value;
    for (let i = 0; i < path.length - 1; i++) holder = holder[path[i]];
    const last = path[path.length - 1];
    holder[last] = change(holder[last]);
    return value;
  }

  function withRecords(value, tables) {
    for (const path of tables) value = changedAt(value, path, recordsOf);
    return value;
  }

  // The records that went ahead of the answer, `taken` as the page made them,
  // put before those of the array at parts.at.
  function withParts(value, parts, taken) {
    if (taken.length !== parts.pulled || !isArray(parts.late)) throw new Error("parts missing");
    const lists = taken;
    for (const table of parts.late) lists[lists.length] = recordsOf(table);
    return changedAt(value, parts.at, (rest) => {
      if (!isArray(rest)) throw new Error("parts of no array");
      lists[lists.length] = rest;
      let size = 0;
      for (const list of lists) size += list.length;
      const all = new Array(size);
      let at = 0;
      for (const list of lists) for (let i = 0; i < list.length; i++) all[at++] = list[i];
      return all;
    });
  }

  // A message's value; nothing for a text that is no JSON.
  function parsedOrNothing(text) {
    try {
      return parse(text);
    } catch (_) {
      return undefined;
    }
  }

  listen.call(doc, "__shell:part", (event) => {
    const part = parsedOrNothing(event.detail);
    const call = part && pending.get(part.id);
    if (!call) return;
    try {
      if (!call.parts) call.parts = [];
      call.parts[call.parts.length] = recordsOf(part.part);
    } catch (_) {
      pending.delete(part.id);
      call.reject("malformed answer");
    }
  });

  listen.call(doc, "__shell:reply", (event) => {
    const answer = parsedOrNothing(event.detail);
    if (answer === undefined) return;
    const call = pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if ("err" in answer) call.reject(answer.err);
    else if (!answer.tables && !answer.parts) call.resolve(answer.ok);
    else {
      let value;
      try {
        value = withRecords(answer.ok, answer.tables || []);
        if (answer.parts) value = withParts(value, answer.parts, call.parts || []);
      } catch (_) {
        call.reject("malformed answer");
        return;
      }
      call.resolve(value);
    }
  });

  // Events: listeners by event name, each under the id the native side gave.
  const listeners = new Map();

  listen.call(doc, "__shell:event", (event) => {
    const message = parsedOrNothing(event.detail);
    if (message === undefined) return;
    const byId = listeners.get(message.event);
    if (!byId) return;
    for (const [id, handler] of Array.from(byId)) {
      try {
        handler({ event: message.event, id, payload: message.payload });
      } catch (error) {
        setTimeout(() => {
          throw error;
        });
      }
    }
  });

  function unlistenLocal(event, id) {
    const byId = listeners.get(event);
    if (!byId) return;
    byId.delete(id);
    if (byId.size === 0) listeners.delete(event);
  }

  async function eventListen(event, handler) {
    if (typeof handler !== "function") throw "the handler of " + event + " is not a function";
    const id = await invoke("plugin:event|listen", { event, handler: 0 });
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, handler);
    return () => eventUnlisten(event, id);
  }

  async function eventUnlisten(event, id) {
    unlistenLocal(event, id);
    await invoke("plugin:event|unlisten", { event, eventId: id });
  }

  async function eventOnce(event, handler) {
    let stop;
    stop = await eventListen(event, (message) => {
      stop();
      handler(message);
    });
    return stop;
  }

  const call = (cmd) => (args) => invoke(cmd, args);
  const windowQuery = (name) => (label) =>
    invoke("plugin:window|" + name, label === undefined ? {} : { label });

  const ipc = freeze({ invoke });
  const shell = freeze({
    core: freeze({ invoke }),
    event: freeze({
      listen: eventListen,
      unlisten: eventUnlisten,
      once: eventOnce,
      emit: (event, payload) => invoke("plugin:event|emit", { event, payload }),
      emitTo: (target, event, payload) =>
        invoke("plugin:event|emit_to", { target, event, payload }),
    }),
    app: freeze({
      getName: call("plugin:app|name"),
      getVersion: call("plugin:app|version"),
      getIdentifier: call("plugin:app|identifier"),
      getFrameworkVersion: call("plugin:app|framework_version"),
    }),
    path: freeze({
      resolveDirectory: (directory, path) =>
        invoke(
          "plugin:path|resolve_directory",
          path === undefined ? { directory } : { directory, path },
        ),
      homeDir: () => invoke("plugin:path|resolve_directory", { directory: "home" }),
      join: (...paths) => invoke("plugin:path|join", { paths }),
      resolve: (...paths) => invoke("plugin:path|resolve", { paths }),
      normalize: (path) => invoke("plugin:path|normalize", { path }),
      dirname: (path) => invoke("plugin:path|dirname", { path }),
      basename: (path, ext) =>
        invoke("plugin:path|basename", ext === undefined ? { path } : { path, ext }),
      extname: (path) => invoke("plugin:path|extname", { path }),
      isAbsolute: (path) => invoke("plugin:path|is_absolute", { path }),
    }),
    window: freeze({
      getAll: call("plugin:window|get_all_windows"),
      title: windowQuery("title"),
      innerSize: windowQuery("inner_size"),
      outerSize: windowQuery("outer_size"),
      innerPosition: windowQuery("inner_position"),
      outerPosition: windowQuery("outer_position"),
      scaleFactor: windowQuery("scale_factor"),
      isFullscreen: windowQuery("is_fullscreen"),
      isMaximized: windowQuery("is_maximized"),
      isMinimized: windowQuery("is_minimized"),
      isFocused: windowQuery("is_focused"),
      isVisible: windowQuery("is_visible"),
      isDecorated: windowQuery("is_decorated"),
      isAlwaysOnTop: windowQuery("is_always_on_top"),
      toggleMaximize: windowQuery("internal_toggle_maximize"),
    }),
  });

  defineProperty(window, "__SHELL_IPC__", { value: ipc, enumerable: false });
  defineProperty(window, "__SHELL__", { value: shell, enumerable: false });
})();
