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
//                    that ends each row; one given as [key, [text, ...], source]
//                    has numbers: text number n followed by the value of `source`)
//                    (each path leads from the value to one table, by keys and indices)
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
  // one grown a key at a time. Each maker takes the table t, the row's start
  // a, the keys k and the places p of their values in the row.
  const MAKE_RECORD = [
    null,
    (t, a, k, p) => ({ [k[0]]: t[a + p[0]] }),
    (t, a, k, p) => ({ [k[0]]: t[a + p[0]], [k[1]]: t[a + p[1]] }),
    (t, a, k, p) => ({ [k[0]]: t[a + p[0]], [k[1]]: t[a + p[1]], [k[2]]: t[a + p[2]] }),
    (t, a, k, p) => ({
      [k[0]]: t[a + p[0]],
      [k[1]]: t[a + p[1]],
      [k[2]]: t[a + p[2]],
      [k[3]]: t[a + p[3]],
    }),
    (t, a, k, p) => ({
      [k[0]]: t[a + p[0]],
      [k[1]]: t[a + p[1]],
      [k[2]]: t[a + p[2]],
      [k[3]]: t[a + p[3]],
      [k[4]]: t[a + p[4]],
    }),
    (t, a, k, p) => ({
      [k[0]]: t[a + p[0]],
      [k[1]]: t[a + p[1]],
      [k[2]]: t[a + p[2]],
      [k[3]]: t[a + p[3]],
      [k[4]]: t[a + p[4]],
      [k[5]]: t[a + p[5]],
    }),
    (t, a, k, p) => ({
      [k[0]]: t[a + p[0]],
      [k[1]]: t[a + p[1]],
      [k[2]]: t[a + p[2]],
      [k[3]]: t[a + p[3]],
      [k[4]]: t[a + p[4]],
      [k[5]]: t[a + p[5]],
      [k[6]]: t[a + p[6]],
    }),
    (t, a, k, p) => ({
      [k[0]]: t[a + p[0]],
      [k[1]]: t[a + p[1]],
      [k[2]]: t[a + p[2]],
      [k[3]]: t[a + p[3]],
      [k[4]]: t[a + p[4]],
      [k[5]]: t[a + p[5]],
      [k[6]]: t[a + p[6]],
      [k[7]]: t[a + p[7]],
    }),
    (t, a, k, p) => ({
      [k[0]]: t[a + p[0]],
      [k[1]]: t[a + p[1]],
      [k[2]]: t[a + p[2]],
      [k[3]]: t[a + p[3]],
      [k[4]]: t[a + p[4]],
      [k[5]]: t[a + p[5]],
      [k[6]]: t[a + p[6]],
      [k[7]]: t[a + p[7]],
      [k[8]]: t[a + p[8]],
    }),
    (t, a, k, p) => ({
      [k[0]]: t[a + p[0]],
      [k[1]]: t[a + p[1]],
      [k[2]]: t[a + p[2]],
      [k[3]]: t[a + p[3]],
      [k[4]]: t[a + p[4]],
      [k[5]]: t[a + p[5]],
      [k[6]]: t[a + p[6]],
      [k[7]]: t[a + p[7]],
      [k[8]]: t[a + p[8]],
      [k[9]]: t[a + p[9]],
    }),
    (t, a, k, p) => ({
      [k[0]]: t[a + p[0]],
      [k[1]]: t[a + p[1]],
      [k[2]]: t[a + p[2]],
      [k[3]]: t[a + p[3]],
      [k[4]]: t[a + p[4]],
      [k[5]]: t[a + p[5]],
      [k[6]]: t[a + p[6]],
      [k[7]]: t[a + p[7]],
      [k[8]]: t[a + p[8]],
      [k[9]]: t[a + p[9]],
      [k[10]]: t[a + p[10]],
    }),
    (t, a, k, p) => ({
      [k[0]]: t[a + p[0]],
      [k[1]]: t[a + p[1]],
      [k[2]]: t[a + p[2]],
      [k[3]]: t[a + p[3]],
      [k[4]]: t[a + p[4]],
      [k[5]]: t[a + p[5]],
      [k[6]]: t[a + p[6]],
      [k[7]]: t[a + p[7]],
      [k[8]]: t[a + p[8]],
      [k[9]]: t[a + p[9]],
      [k[10]]: t[a + p[10]],
      [k[11]]: t[a + p[11]],
    }),
  ];

  // A table back into its records, each with its keys in the table's order,
  // just as JSON.parse would have made them. A column given as
  // [key, text, source] has no values of its own: each record's value is the
  // text followed by its value of the earlier column `source`. Nor has a
  // column given as [key, bit]: its values are booleans, bit `bit` of the
  // number that ends each row. A column given as [key, [text, ...], source]
  // holds numbers: each record's value is the text of that number in the
  // list followed by its value of `source`.
  function recordsOf(table) {
    const columns = table[0];
    const keys = [];
    const prefixes = [];
    const sources = [];
    const masks = [];
    let width = 0;
    let flags = 0;
    for (const column of columns) {
      const listed = Array.isArray(column);
      const derived = listed && column.length === 3;
      const indexed = derived && Array.isArray(column[1]);
      const flag = listed && column.length === 2;
      keys.push(listed ? column[0] : column);
      prefixes.push(derived ? column[1] : null);
      sources.push(derived ? column[2] : null);
      masks.push(flag ? 2 ** column[1] : 0);
      if (!listed || indexed) width++;
      if (flag) flags = 1;
    }
    width += flags;
    const records = new Array(width ? (table.length - 1) / width : 0);
    if (wholeRecords(table, records, keys, prefixes, sources, masks, width)) return records;
    for (let r = 0, at = 1; r < records.length; r++) {
      const record = {};
      const bits = flags ? table[at + width - 1] : 0;
      for (let k = 0; k < keys.length; k++) {
        const prefix = prefixes[k];
        const mask = masks[k];
        if (mask) record[keys[k]] = (bits & mask) !== 0;
        else if (prefix === null) record[keys[k]] = table[at++];
        else if (typeof prefix === "string") record[keys[k]] = prefix + record[sources[k]];
        else record[keys[k]] = prefix[table[at++]] + record[sources[k]];
      }
      at += flags;
      records[r] = record;
    }
    return records;
  }

  // The records of a table of a few columns, each made whole with the row's
  // own values, a derived column's source value and the flags number in
  // their places; then the derived, indexed and flag columns are put right
  // one column at a time. False, with nothing made, for a table of more
  // columns or a derived or indexed column whose source is not an earlier
  // column of plain values.
  function wholeRecords(table, records, keys, prefixes, sources, masks, width) {
    const make = MAKE_RECORD[keys.length];
    if (!make) return false;
    const places = [];
    const ownPlaces = new Map();
    for (let k = 0, own = 0; k < keys.length; k++) {
      if (masks[k]) places.push(width - 1);
      else if (prefixes[k] === null) {
        ownPlaces.set(keys[k], own);
        places.push(own++);
      } else if (!ownPlaces.has(sources[k])) return false;
      else if (typeof prefixes[k] === "string") places.push(ownPlaces.get(sources[k]));
      else places.push(own++);
    }
    for (let r = 0, at = 1; r < records.length; r++, at += width)
      records[r] = make(table, at, keys, places);
    for (let k = 0; k < keys.length; k++) {
      const key = keys[k];
      const prefix = prefixes[k];
      const mask = masks[k];
      const source = sources[k];
      if (mask) for (const record of records) record[key] = (record[key] & mask) !== 0;
      else if (typeof prefix === "string")
        for (const record of records) record[key] = prefix + record[key];
      else if (prefix !== null)
        for (const record of records) record[key] = prefix[record[key]] + record[source];
    }
    return true;
  }

  function withRecords(value, tables) {
    for (const path of tables) {
      if (path.length === 0) {
        value = recordsOf(value);
        continue;
      }
      let holder = value;
      for (let i = 0; i < path.length - 1; i++) holder = holder[path[i]];
      const last = path[path.length - 1];
      holder[last] = recordsOf(holder[last]);
    }
    return value;
  }

  listen.call(doc, "__shell:reply", (event) => {
    let answer;
    try {
      answer = parse(event.detail);
    } catch (_) {
      return;
    }
    const call = pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if ("err" in answer) call.reject(answer.err);
    else if (!answer.tables) call.resolve(answer.ok);
    else {
      let value;
      try {
        value = withRecords(answer.ok, answer.tables);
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
    let message;
    try {
      message = parse(event.detail);
    } catch (_) {
      return;
    }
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
