/*
 * Serves the "host_*" commands with which tests drive windows, events, answers in parts and
 * scripts inside the running program. host_dispatcher picks a branch by command name and either
 * answers there or moves the whole invoke into a helper that answers later from a worker thread.
 * What watch_window records about a window is kept under its label in one map behind a mutex, and
 * host_observations reads it back from there. A second shared state, the release flag, lets
 * host_release wake an answer that host_parts is holding back.
 */
#include "tests/gtk_backend/host/host_commands.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "framework/core/answer_parts.hpp"
#include "framework/core/answer_text.hpp"
#include "framework/core/args.hpp"
#include "framework/gtk/backend.hpp"
#include "framework/gtk/window.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk::testing {
namespace {

using nlohmann::json;

// This list only gives the permission; each name also needs its branch in host_dispatcher, which
// does the work.
constexpr const char* host_commands[] = {
    "host_echo",         "host_echo_later",  "host_emit",        "host_drop",
    "host_close_later",  "host_open_window", "host_clear_data",  "host_window_op",
    "host_observations", "host_navigate",    "host_noop",        "host_drag_source",
    "host_parts",        "host_release",     "host_bridge_eval", "host_listeners",
    "host_deliver",
};

// What watch_window saw, per window label.
struct Observations {
  // Guards `by_window`, which is written by window events and also by close_later from a worker
  // thread.
  std::mutex mutex;
  std::map<std::string, json> by_window;
};

Observations& observations() {
  static Observations instance;
  return instance;
}

// With `count`, `value` is ignored and the number under `key` goes up by one: the first focus
// stores 1, the second 2. Without it, the newest value replaces the older one.
void observe(const std::string& label, const std::string& key, json value, bool count = false) {
  std::lock_guard lock(observations().mutex);
  json& entry = observations().by_window[label];
  // A new label starts as JSON null, and json::value() throws on anything but an object, so the
  // entry is made an object first.
  if (!entry.is_object()) entry = json::object();
  if (count)
    entry[key] = entry.value(key, 0) + 1;
  else
    entry[key] = std::move(value);
}

// A label that is absent, or that opt_arg refuses, falls back to the calling window. The result is
// null when no window has the label, so callers test it before use.
std::shared_ptr<fw::Window> target(const fw::Invoke& invoke) {
  auto label = fw::opt_arg<std::string>(invoke, "label");
  return invoke.app->window(label && *label ? **label : invoke.window_label);
}

fw::CommandResult window_op(const fw::Invoke& invoke) {
  FW_TRY(op, fw::arg<std::string>(invoke, "op"));
  auto window = target(invoke);
  if (!window) return fw::fail("no such window");
  using Op = std::function<void(fw::Window&)>;
  // Built on the first call and only read afterwards. The entries capture nothing and get their
  // window as an argument, so calls from the loop and from workers can share the table.
  static const std::map<std::string, Op> ops = {
      {"show", [](fw::Window& w) { w.show(); }},
      {"hide", [](fw::Window& w) { w.hide(); }},
      {"focus", [](fw::Window& w) { w.focus(); }},
      {"close", [](fw::Window& w) { w.close(); }},
      {"center", [](fw::Window& w) { w.center(); }},
      {"maximize", [](fw::Window& w) { w.maximize(); }},
      {"unmaximize", [](fw::Window& w) { w.unmaximize(); }},
      {"minimize", [](fw::Window& w) { w.minimize(); }},
      {"fullscreen", [](fw::Window& w) { w.set_fullscreen(true); }},
      {"unfullscreen", [](fw::Window& w) { w.set_fullscreen(false); }},
      {"ontop", [](fw::Window& w) { w.set_always_on_top(true); }},
      {"notontop", [](fw::Window& w) { w.set_always_on_top(false); }},
      {"framed", [](fw::Window& w) { w.set_decorations(true); }},
      {"frameless", [](fw::Window& w) { w.set_decorations(false); }},
  };
  // Handled apart from the table because it needs two more arguments; both are read before the
  // window is touched.
  if (op == "size") {
    FW_TRY(width, fw::arg<std::uint32_t>(invoke, "width"));
    FW_TRY(height, fw::arg<std::uint32_t>(invoke, "height"));
    window->set_size({width, height});
    return nullptr;
  }
  auto it = ops.find(op);
  if (it == ops.end()) return fw::fail("unknown op " + op);
  it->second(*window);
  return nullptr;
}

fw::CommandResult navigate(const fw::Invoke& invoke) {
  FW_TRY(url, fw::arg<std::string>(invoke, "url"));
  auto window = target(invoke);
  if (!window) return fw::fail("no such window");
  window->navigate(url);
  return nullptr;
}

fw::CommandResult open_window(const fw::Invoke& invoke) {
  FW_TRY(label, fw::arg<std::string>(invoke, "label"));
  FW_TRY(url, fw::arg<std::string>(invoke, "url"));
  fw::WindowOptions options;
  options.label = label;
  options.url = url;
  options.title = label;
  FW_TRY(file_drop, fw::opt_arg<bool>(invoke, "file_drop"));
  options.file_drop = file_drop.value_or(true);
  FW_TRY(window, invoke.app->create_window(options));
  // Observations are filed under the new window's own label, so host_observations must be asked
  // for that label to see them.
  watch_window(*window);
  return nullptr;
}

fw::CommandResult emit(const fw::Invoke& invoke) {
  FW_TRY(event, fw::arg<std::string>(invoke, "event"));
  FW_TRY(payload, fw::opt_arg<json>(invoke, "payload"));
  FW_TRY(to, fw::opt_arg<std::string>(invoke, "to"));
  if (!to) {
    // A missing payload is sent as JSON null. Only the branch with "to" can fail for want of a
    // window.
    invoke.app->emit(event, payload.value_or(nullptr));
  } else if (!invoke.app->emit_to(*to, event, payload.value_or(nullptr))) {
    return fw::fail("no window labelled " + *to);
  }
  return nullptr;
}

// The marks of the calling window's documents that listen for `event`.
fw::CommandResult listeners(const fw::Invoke& invoke) {
  FW_TRY(event, fw::arg<std::string>(invoke, "event"));
  auto window = target(invoke);
  if (!window) return fw::fail("no such window");
  return window->impl().listeners().documents_for(event);
}

// Hands `event` to the calling window's document marked `mark`, whether or
// not it listens: what a delivery still on its way meets after the window
// has moved on to another document.
fw::CommandResult deliver(const fw::Invoke& invoke) {
  FW_TRY(mark, fw::arg<std::string>(invoke, "mark"));
  FW_TRY(event, fw::arg<std::string>(invoke, "event"));
  FW_TRY(payload, fw::opt_arg<json>(invoke, "payload"));
  auto window = target(invoke);
  if (!window) return fw::fail("no such window");
  // The answer is null whatever comes of the delivery, so a test has to look in the page to learn
  // whether the event arrived.
  window->impl().deliver_event(mark, event, payload.value_or(nullptr));
  return nullptr;
}

// A plain GTK window at the top left whose label can be dragged out as the
// files `paths`: the outside drag source of the file-drop tests.
fw::CommandResult drag_source(const fw::Invoke& invoke) {
  FW_TRY(paths, fw::arg<std::vector<std::string>>(invoke, "paths"));
  // Lives on the heap because the drag handler reads it long after this command has answered. The
  // destroy notify given with the signal deletes it when the handler is disconnected.
  auto* uris = new std::vector<std::string>();
  for (const std::string& path : paths) {
    const kelmo::glib_holders::Text uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (uri) uris->push_back(uri.get());
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "kelmo drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 160, 120);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  // A GtkLabel has no GDK window of its own and so receives no button presses; the event box
  // around it does, which lets a drag start.
  GtkWidget* box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(box), gtk_label_new("drag me"));
  gtk_container_add(GTK_CONTAINER(window), box);
  // GTK builds its own target list from this entry, so a local is enough. The cast is there
  // because the field is not const, though GTK only reads it.
  GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect_data(
      box, "drag-data-get",
      G_CALLBACK(
          +[](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer list) {
            auto* uris = static_cast<std::vector<std::string>*>(list);
            std::vector<gchar*> raw;
            for (std::string& uri : *uris) raw.push_back(uri.data());
            // GTK finds the end of the array by this null. It copies the strings, so the raw
            // pointers need to last only for the call.
            raw.push_back(nullptr);
            gtk_selection_data_set_uris(data, raw.data());
          }),
      uris, [](gpointer list, GClosure*) { delete static_cast<std::vector<std::string>*>(list); },
      GConnectFlags(0));
  // GTK holds its own reference to a toplevel window, so this one stays open after the function
  // returns.
  gtk_widget_show_all(window);
  return nullptr;
}

// Runs `command` on the loop, or with "from_worker": true on a worker
// thread, where everything it asks of windows has to hop to the loop.
void answer_maybe_from_worker(fw::Invoke&& invoke,
                              fw::CommandResult (*command)(const fw::Invoke&)) {
  auto from_worker = fw::opt_arg<bool>(invoke, "from_worker");
  // A "from_worker" that is absent or cannot be read counts as false, and the command then runs on
  // the calling thread.
  if (!from_worker || !from_worker->value_or(false)) {
    invoke.resolver.answer(command(invoke));
    return;
  }
  // `invoke.app` is evaluated before the lambda argument is built, as C++17 orders it, so the move
  // does not empty `invoke` too early.
  invoke.app->runtime().spawn(
      [invoke = std::move(invoke), command]() mutable { invoke.resolver.answer(command(invoke)); });
}

// Answers from a worker thread, as task commands do.
void echo_later(fw::Invoke&& invoke) {
  invoke.app->runtime().spawn(
      [invoke = std::move(invoke)]() mutable { invoke.resolver.resolve(invoke.args); });
}

// Closes the calling window, then answers once the application no longer
// knows it, and notes that the answer went.
void close_later(fw::Invoke&& invoke) {
  if (auto window = invoke.app->window(invoke.window_label)) window->close();
  invoke.app->runtime().spawn([invoke = std::move(invoke)]() mutable {
    // Looks up to 6000 times, 10 ms apart, which is about a minute. If the window is still known
    // after that, the answer goes out all the same.
    for (int wait = 0; wait < 6000 && invoke.app->window(invoke.window_label); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string label = invoke.window_label;
    invoke.resolver.resolve("late");
    // Noted only after resolve() has returned, so whoever reads this mark knows the answer has
    // already been handed over.
    observe(label, "answered_late", true);
  });
}

// What host_parts waits for when told to hold its answer.
struct Release {
  std::mutex mutex;
  std::condition_variable changed;
  // Nothing sets this back to false, so after the first host_release each later hold in the same
  // process passes at once.
  bool released = false;
};

Release& release() {
  static Release instance;
  return instance;
}

template <class T>
T arg_or(const fw::Invoke& invoke, std::string_view key, T fallback) {
  // An absent argument and one that opt_arg refuses are treated alike: both give `fallback`.
  const auto given = fw::opt_arg<T>(invoke, key);
  return given && *given ? **given : fallback;
}

// Records {"n":i} as the text of a table, for i in [from, to).
std::string records_table(int from, int to) {
  std::string text;
  // The writer and the number calls append to the same string, so their order is the order of the
  // text. For from 2 and to 5 the records are 2, 3 and 4, and finish() is told 3.
  fw::TableWriter table(text);
  table.column("n");
  for (int n = from; n < to; ++n) {
    table.separator();
    fw::append_json_number(text, static_cast<std::uint64_t>(n));
  }
  table.finish(static_cast<std::size_t>(to - from));
  return text;
}

// Answers {"entries":[{"n":0},...]} of `count` records from a worker, the
// first of them sent ahead in parts of `per_part` while the caller takes
// parts, `pause_ms` apart; with "hold", it waits for host_release after the
// first part.
void answer_in_parts(fw::Invoke&& invoke) {
  invoke.app->runtime().spawn([invoke = std::move(invoke)]() mutable {
    const int count = arg_or(invoke, "count", 0);
    // At least 1, because a part of no records would leave `sent` where it was and the loop would
    // not advance.
    const int per_part = std::max(1, arg_or(invoke, "per_part", 1));
    const int pause = arg_or(invoke, "pause_ms", 0);
    const bool hold = arg_or(invoke, "hold", false);
    int sent = 0;
    // The strict comparison keeps at least one record for the final answer: with count 5 and
    // per_part 2, records 0-1 and 2-3 go ahead and 4 remains; with count 4, only 0-1 go ahead. A
    // caller that takes no parts has a null `parts`, and a send that returns false ends the loop.
    // Either way the unsent records go into the final answer.
    while (invoke.parts && count - sent > per_part &&
           invoke.parts->send({"entries"}, records_table(sent, sent + per_part))) {
      sent += per_part;
      // True only right after the first part, so the hold happens once.
      if (hold && sent == per_part) {
        std::unique_lock lock(release().mutex);
        // The flag is checked before sleeping, so a release that came earlier still counts. After
        // 30 seconds the answer goes on without one.
        release().changed.wait_for(lock, std::chrono::seconds(30),
                                   [] { return release().released; });
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    std::string text = "{\"entries\":" + records_table(sent, count) + "}";
    // Only a count of 0 makes the two equal, since the loop keeps a record back. Any other count
    // names the "entries" path, even when no part was sent.
    invoke.resolver.resolve(sent == count ? fw::prebuilt_answer(std::move(text))
                                          : fw::prebuilt_answer(std::move(text), {{"entries"}}));
  });
}

// Runs the body of an async function in the bridge's world of the caller's
// top frame and answers its value.
void bridge_eval(fw::Invoke& invoke) {
  auto body = fw::arg<std::string>(invoke, "script");
  auto window = invoke.app->window(invoke.window_label);
  // The cast gives null when the window's implementation is not a WebWindow, and the test below
  // turns that into a rejection.
  auto* web = window ? dynamic_cast<WebWindow*>(&window->impl()) : nullptr;
  if (!body || !web || !web->view()) {
    invoke.resolver.reject("nothing to run the script in");
    return;
  }
  // The script runs in the world named by `bridge_world`, apart from the page's own globals. The
  // -1 tells WebKit that the text ends at its null byte.
  webkit_web_view_call_async_javascript_function(
      web->view(), body->c_str(), -1, nullptr, bridge_world, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        // Takes ownership of the resolver copy made with `new` at the end of this call, so it is
        // freed on each way out of the callback.
        std::unique_ptr<fw::Resolver> resolver(static_cast<fw::Resolver*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(view), result, &error);
        // A script that throws, or whose promise is rejected, ends here with `error` set.
        if (!value) {
          resolver->reject(error ? error->message : "no value");
          if (error) g_error_free(error);
          return;
        }
        const kelmo::glib_holders::Text text(jsc_value_to_json(value, 0));
        g_object_unref(value);
        // `undefined` has no JSON form, so a null text is answered as JSON null. The `false` makes
        // unreadable text a discarded value, as an exception must not travel through WebKit's C
        // code.
        resolver->resolve(text ? json::parse(text.get(), nullptr, false) : json());
      },
      new fw::Resolver(invoke.resolver));
}

void clear_data(fw::Invoke& invoke) {
  auto window = invoke.app->window(invoke.window_label);
  if (!window) {
    invoke.resolver.reject("no such window");
    return;
  }
  // The callback holds its own copy of the resolver, so it does not depend on `invoke` still being
  // there.
  window->clear_browsing_data([resolver = invoke.resolver]() mutable { resolver.resolve(true); });
}

}  // namespace

void grant_host_commands(fw::ResolvedCapability& capability) {
  // Copied because the insertions below change the container it comes from. at() throws if the
  // capability lacks "fm_list", so the host needs a capability that has it.
  const std::vector<fw::CommandGrant> grants = capability.allowed.at("fm_list");
  for (const char* command : host_commands) capability.allowed.insert_or_assign(command, grants);
}

// The handler returns true once it has taken a command, even if the answer comes later or not at
// all. For a name it does not know it returns false and leaves the invoke as it was.
fw::CommandDispatcher host_dispatcher() {
  return [](fw::Invoke& invoke) -> bool {
    // Refers into `invoke`, so it must not be read after a branch has moved the invoke away.
    const std::string& name = invoke.command;
    if (name == "host_noop") {
      invoke.resolver.resolve(nullptr);
    } else if (name == "host_echo") {
      invoke.resolver.resolve(invoke.args);
    } else if (name == "host_echo_later") {
      echo_later(std::move(invoke));
    } else if (name == "host_emit") {
      invoke.resolver.answer(emit(invoke));
    } else if (name == "host_listeners") {
      invoke.resolver.answer(listeners(invoke));
    } else if (name == "host_deliver") {
      invoke.resolver.answer(deliver(invoke));
    } else if (name == "host_drop") {
      // Taken and never answered: the framework must still answer the page.
      fw::Invoke dropped = std::move(invoke);
    } else if (name == "host_close_later") {
      close_later(std::move(invoke));
    } else if (name == "host_open_window") {
      answer_maybe_from_worker(std::move(invoke), open_window);
    } else if (name == "host_drag_source") {
      invoke.resolver.answer(drag_source(invoke));
    } else if (name == "host_parts") {
      answer_in_parts(std::move(invoke));
    } else if (name == "host_release") {
      {
        // Setting the flag under the mutex keeps a waiter from missing the wake between its check
        // and its sleep. The lock ends before the notify, so the woken thread can take it at once.
        std::lock_guard lock(release().mutex);
        release().released = true;
      }
      release().changed.notify_all();
      invoke.resolver.resolve(nullptr);
    } else if (name == "host_bridge_eval") {
      bridge_eval(invoke);
    } else if (name == "host_clear_data") {
      clear_data(invoke);
    } else if (name == "host_window_op") {
      answer_maybe_from_worker(std::move(invoke), window_op);
    } else if (name == "host_navigate") {
      invoke.resolver.answer(navigate(invoke));
    } else if (name == "host_observations") {
      auto label = fw::opt_arg<std::string>(invoke, "label");
      const std::string wanted = label && *label ? **label : invoke.window_label;
      // Held while the answer is made from the entry, because another thread may be writing to it.
      // A label with nothing recorded gives an empty object.
      std::lock_guard lock(observations().mutex);
      auto it = observations().by_window.find(wanted);
      invoke.resolver.resolve(it == observations().by_window.end() ? json::object() : it->second);
    } else {
      return false;
    }
    return true;
  };
}

void watch_window(fw::Window& window) {
  const std::string label = window.label();
  // The handlers capture the label by value and not the window, so they do not keep it alive or
  // refer to it.
  window.on_event([label](fw::WindowEvent event) {
    if (event == fw::WindowEvent::focused) observe(label, "focused", nullptr, true);
  });
  window.on_navigation_failed(
      [label](const fw::NavigationFailure& failure) -> std::optional<std::string> {
        observe(label, "failure",
                json{{"url", failure.url},
                     {"status", failure.status},
                     {"cancelled", failure.cancelled()}});
        // Cancelled loads have been recorded by now, so tests can see them although they get no
        // page.
        if (failure.cancelled()) return std::nullopt;
        return "<!doctype html><html><body><p id='offline'>offline " +
               std::to_string(failure.status) + "</p></body></html>";
      });
}

}  // namespace fw::gtk::testing
