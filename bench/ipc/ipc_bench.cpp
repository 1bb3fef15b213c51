// The page-to-native round trip of a trivial admitted command through the
// framework (isolated-world bridge, admission, dispatcher, answer), measured
// in one run beside the raw WebKit script-message round trip of a bare
// webview, the floor of this webview. Needs a display: run it through
// bench/ipc/run.sh, which starts Xvfb.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "framework/core/app.hpp"
#include "framework/core/asset_provider.hpp"
#include "framework/gtk/gtk_backend.hpp"
#include "manifest/generated_context.hpp"

namespace fw {
std::string_view bench_page_script_text();
}

namespace {

using nlohmann::json;

// The two peers take turns, `passes` times each, so that a busy machine
// weighs on both alike; each keeps its best figures.
constexpr int passes = 5;

// The best report of each peer, null until its first pass ends. A report carries the number of
// sequential calls and the two times in milliseconds.
struct Figures {
  json raw;
  json framework;
};

Figures figures;
int passes_done = 0;
WebKitWebView* raw_view = nullptr;
std::shared_ptr<fw::Window> framework_window;

// Each time is lowered on its own, so the two kept may come from different passes: 120 and 40 ms
// followed by 110 and 45 ms leave 110 and 40. The other fields stay as first reported, so the call
// count has to be the same in every pass.
void keep_best(json& best, const json& got) {
  if (best.is_null()) {
    best = got;
    return;
  }
  for (const char* key : {"sequentialMs", "concurrentMs"})
    best[key] = std::min(best[key].get<double>(), got[key].get<double>());
}

// The first pass opens the window; later ones navigate it to the same address, which loads the
// page and runs its script again.
void run_framework_pass(fw::App& app) {
  if (framework_window) {
    framework_window->navigate("app://localhost/index.html");
    return;
  }
  fw::WindowOptions options;
  options.label = "main";
  options.url = "app://localhost/index.html";
  options.title = "framework";
  auto window = app.create_window(options);
  if (!window) {
    std::fprintf(stderr, "cannot open the framework's window: %s\n", window.error().c_str());
    // With no window no report would ever come, and nothing else would end the run.
    app.request_exit(1);
    return;
  }
  framework_window = *window;
}

class BenchPages final : public fw::AssetProvider {
 public:
  std::optional<std::vector<std::uint8_t>> asset_get(std::string_view key) const override {
    if (key != "/index.html") return std::nullopt;
    const std::string page = page_html("(k) => window.__SHELL_IPC__.invoke('bench_noop', {})",
                                       "(r) => window.__SHELL_IPC__.invoke('bench_report', r)");
    return std::vector<std::uint8_t>(page.begin(), page.end());
  }
  std::vector<fw::AssetEntry> asset_list() const override { return {}; }
  std::vector<std::string_view> asset_script_hashes(std::string_view) const override { return {}; }

  // Both peers get their page from here, so they run the same measuring script and differ only in
  // the two functions passed in. The script text must define measure, as the call is appended
  // right after it.
  static std::string page_html(std::string_view call, std::string_view report) {
    return "<!doctype html><meta charset='utf-8'><script>" +
           std::string(fw::bench_page_script_text()) + "\nmeasure(" + std::string(call) + ", " +
           std::string(report) + ");</script>";
  }
};

// For example, 1,000 calls in 250 ms give 1,000 / 0.25 = 4,000 calls per second.
double per_second(const json& f, const char* count, const char* ms) {
  return f[count].get<double>() / (f[ms].get<double>() / 1000.0);
}

// Needs a report from both peers, which holds because the raw peer goes first in every pass.
void print_figures() {
  const json& raw = figures.raw;
  const json& fw = figures.framework;
  std::printf("%-34s %14s %14s\n", "", "raw WebKit", "framework");
  std::printf("%-34s %14.4f %14.4f\n", "sequential: ms per call",
              raw["sequentialMs"].get<double>() / raw["sequential"].get<double>(),
              fw["sequentialMs"].get<double>() / fw["sequential"].get<double>());
  const double raw_rate = per_second(raw, "sequential", "sequentialMs");
  const double fw_rate = per_second(fw, "sequential", "sequentialMs");
  std::printf("%-34s %14.0f %14.0f\n", "sequential: calls per second", raw_rate, fw_rate);
  std::printf("%-34s %14.1f %14.1f\n", "1,000 concurrent calls: ms",
              raw["concurrentMs"].get<double>(), fw["concurrentMs"].get<double>());
  // The two ratios read in opposite directions: here a figure below 1 means the framework is
  // slower, in the next line a figure above 1 does.
  std::printf("framework / raw, calls per second (sequential): %.2f\n", fw_rate / raw_rate);
  std::printf("framework / raw, time of 1,000 concurrent calls: %.2f\n",
              fw["concurrentMs"].get<double>() / raw["concurrentMs"].get<double>());
}

void load_raw_page() {
  const std::string page =
      BenchPages::page_html("() => window.webkit.messageHandlers.raw.postMessage(null)",
                            "(r) => window.webkit.messageHandlers.raw.postMessage(r)");
  webkit_web_view_load_html(raw_view, page.c_str(), "http://localhost/");
}

// The peer: a bare webview whose page calls a main-world message handler
// that answers null at once.
gboolean raw_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                     gpointer app) {
  // A measured call posts null, which is not an object and goes straight to the answer. Only the
  // closing report is an object; it ends the raw pass and gives the turn to the framework.
  if (jsc_value_is_object(value)) {
    gchar* text = jsc_value_to_json(value, 0);
    keep_best(figures.raw, json::parse(text));
    g_free(text);
    static_cast<fw::App*>(app)->post([app] { run_framework_pass(*static_cast<fw::App*>(app)); });
  }
  JSCValue* answer = jsc_value_new_null(jsc_value_get_context(value));
  // The report is answered as well as the measured calls, so the page's promise settles each time.
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

void open_raw_peer(fw::App& app) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "raw", nullptr);
  // The signal detail, the registered name and the page's messageHandlers entry must all read
  // "raw". The app's address is kept by this connection, so the app must outlive the messages.
  g_signal_connect(content, "script-message-with-reply-received::raw", G_CALLBACK(raw_message),
                   &app);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
  // The content manager can only be given at construction. The view takes its own reference, so
  // the local one is dropped afterwards.
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_object_unref(content);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  raw_view = WEBKIT_WEB_VIEW(view);
  load_raw_page();
}

}  // namespace

int main() {
  fw::AppDescription description = kelmo::generated_context(std::make_shared<BenchPages>());
  // The two bench commands borrow the grants of fm_list, so they are admitted from the same pages
  // and windows. A manifest with no such entry makes at() throw.
  const auto grants = description.capability.allowed.at("fm_list");
  for (const char* command : {"bench_noop", "bench_report"})
    description.capability.allowed.emplace(command, grants);
  fw::GtkBackendOptions options;
  // The run ends through request_exit, after the last pass or when the window cannot be opened.
  options.exit_when_last_window_closes = false;
  fw::App app(std::move(description), fw::make_gtk_backend(options));
  app.set_command_dispatcher([](fw::Invoke& invoke) {
    if (invoke.command == "bench_noop") {
      invoke.resolver.resolve(nullptr);
      return true;
    }
    if (invoke.command == "bench_report") {
      keep_best(figures.framework, invoke.args);
      invoke.resolver.resolve(nullptr);
      // With five passes, the first four framework reports load the raw page again and start the
      // next round; the fifth prints the figures and exits.
      if (++passes_done < passes) {
        load_raw_page();
      } else {
        print_figures();
        invoke.app->request_exit(0);
      }
      return true;
    }
    return false;
  });
  return app.run([](fw::App& app) { open_raw_peer(app); });
}
