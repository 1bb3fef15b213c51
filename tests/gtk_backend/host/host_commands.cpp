#include "tests/gtk_backend/host/host_commands.hpp"

#include <gtk/gtk.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "framework/core/args.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk::testing {
namespace {

using nlohmann::json;

constexpr const char* host_commands[] = {
    "host_echo",         "host_echo_later",  "host_emit",       "host_drop",
    "host_close_later",  "host_open_window", "host_clear_data", "host_window_op",
    "host_observations", "host_navigate",    "host_noop",       "host_drag_source",
};

// What watch_window saw, per window label.
struct Observations {
  std::mutex mutex;
  std::map<std::string, json> by_window;
};

Observations& observations() {
  static Observations instance;
  return instance;
}

void observe(const std::string& label, const std::string& key, json value, bool count = false) {
  std::lock_guard lock(observations().mutex);
  json& entry = observations().by_window[label];
  if (!entry.is_object()) entry = json::object();
  if (count)
    entry[key] = entry.value(key, 0) + 1;
  else
    entry[key] = std::move(value);
}

std::shared_ptr<fw::Window> target(const fw::Invoke& invoke) {
  auto label = fw::opt_arg<std::string>(invoke, "label");
  return invoke.app->window(label && *label ? **label : invoke.window_label);
}

fw::CommandResult window_op(const fw::Invoke& invoke) {
  FW_TRY(op, fw::arg<std::string>(invoke, "op"));
  auto window = target(invoke);
  if (!window) return fw::fail("no such window");
  using Op = std::function<void(fw::Window&)>;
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
  watch_window(*window);
  return nullptr;
}

fw::CommandResult emit(const fw::Invoke& invoke) {
  FW_TRY(event, fw::arg<std::string>(invoke, "event"));
  FW_TRY(payload, fw::opt_arg<json>(invoke, "payload"));
  FW_TRY(to, fw::opt_arg<std::string>(invoke, "to"));
  if (!to) {
    invoke.app->emit(event, payload.value_or(nullptr));
  } else if (!invoke.app->emit_to(*to, event, payload.value_or(nullptr))) {
    return fw::fail("no window labelled " + *to);
  }
  return nullptr;
}

// A plain GTK window at the top left whose label can be dragged out as the
// files `paths`: the outside drag source of the file-drop tests.
fw::CommandResult drag_source(const fw::Invoke& invoke) {
  FW_TRY(paths, fw::arg<std::vector<std::string>>(invoke, "paths"));
  auto* uris = new std::vector<std::string>();
  for (const std::string& path : paths) {
    const kelmo::glib_holders::Text uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (uri) uris->push_back(uri.get());
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "kelmo drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 160, 120);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  GtkWidget* box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(box), gtk_label_new("drag me"));
  gtk_container_add(GTK_CONTAINER(window), box);
  GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect_data(
      box, "drag-data-get",
      G_CALLBACK(
          +[](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer list) {
            auto* uris = static_cast<std::vector<std::string>*>(list);
            std::vector<gchar*> raw;
            for (std::string& uri : *uris) raw.push_back(uri.data());
            raw.push_back(nullptr);
            gtk_selection_data_set_uris(data, raw.data());
          }),
      uris, [](gpointer list, GClosure*) { delete static_cast<std::vector<std::string>*>(list); },
      GConnectFlags(0));
  gtk_widget_show_all(window);
  return nullptr;
}

// Runs `command` on the loop, or with "from_worker": true on a worker
// thread, where everything it asks of windows has to hop to the loop.
void answer_maybe_from_worker(fw::Invoke&& invoke,
                              fw::CommandResult (*command)(const fw::Invoke&)) {
  auto from_worker = fw::opt_arg<bool>(invoke, "from_worker");
  if (!from_worker || !from_worker->value_or(false)) {
    invoke.resolver.answer(command(invoke));
    return;
  }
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
    for (int wait = 0; wait < 6000 && invoke.app->window(invoke.window_label); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string label = invoke.window_label;
    invoke.resolver.resolve("late");
    observe(label, "answered_late", true);
  });
}

void clear_data(fw::Invoke& invoke) {
  auto window = invoke.app->window(invoke.window_label);
  if (!window) {
    invoke.resolver.reject("no such window");
    return;
  }
  window->clear_browsing_data([resolver = invoke.resolver]() mutable { resolver.resolve(true); });
}

}  // namespace

void grant_host_commands(fw::ResolvedCapability& capability) {
  const std::vector<fw::CommandGrant> grants = capability.allowed.at("fm_list");
  for (const char* command : host_commands) capability.allowed.insert_or_assign(command, grants);
}

fw::CommandDispatcher host_dispatcher() {
  return [](fw::Invoke& invoke) -> bool {
    const std::string& name = invoke.command;
    if (name == "host_noop") {
      invoke.resolver.resolve(nullptr);
    } else if (name == "host_echo") {
      invoke.resolver.resolve(invoke.args);
    } else if (name == "host_echo_later") {
      echo_later(std::move(invoke));
    } else if (name == "host_emit") {
      invoke.resolver.answer(emit(invoke));
    } else if (name == "host_drop") {
      // Taken and never answered: the framework must still answer the page.
      fw::Invoke dropped = std::move(invoke);
    } else if (name == "host_close_later") {
      close_later(std::move(invoke));
    } else if (name == "host_open_window") {
      answer_maybe_from_worker(std::move(invoke), open_window);
    } else if (name == "host_drag_source") {
      invoke.resolver.answer(drag_source(invoke));
    } else if (name == "host_clear_data") {
      clear_data(invoke);
    } else if (name == "host_window_op") {
      answer_maybe_from_worker(std::move(invoke), window_op);
    } else if (name == "host_navigate") {
      invoke.resolver.answer(navigate(invoke));
    } else if (name == "host_observations") {
      auto label = fw::opt_arg<std::string>(invoke, "label");
      const std::string wanted = label && *label ? **label : invoke.window_label;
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
  window.on_event([label](fw::WindowEvent event) {
    if (event == fw::WindowEvent::focused) observe(label, "focused", nullptr, true);
  });
  window.on_navigation_failed(
      [label](const fw::NavigationFailure& failure) -> std::optional<std::string> {
        observe(label, "failure",
                json{{"url", failure.url},
                     {"status", failure.status},
                     {"cancelled", failure.cancelled()}});
        if (failure.cancelled()) return std::nullopt;
        return "<!doctype html><html><body><p id='offline'>offline " +
               std::to_string(failure.status) + "</p></body></html>";
      });
}

}  // namespace fw::gtk::testing
