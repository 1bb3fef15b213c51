// The GTK backend object: the GTK main loop as the framework's event loop,
// the one web context that every webview shares, and the queue through which
// other threads hand work to the loop.
#pragma once

#include <webkit2/webkit2.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "glib_holders/holders.hpp"

#include "framework/core/app.hpp"
#include "framework/gtk/gtk_backend.hpp"

namespace fw::gtk {

// Names shared by the webviews and the bridge script.
inline constexpr const char* bridge_world = "shell-bridge";
inline constexpr const char* bridge_handler = "__shell";
inline constexpr const char* bridge_part_handler = "__shell_part";
inline constexpr const char* bridge_back_handler = "__shell_back";

class GtkBackend : public Backend {
 public:
  explicit GtkBackend(GtkBackendOptions options);
  ~GtkBackend() override;

  Result<std::shared_ptr<WindowImpl>> create_window(App& app,
                                                    const WindowOptions& options) override;
  void post(std::function<void()> work) override;
  bool on_loop_thread() const override;
  int run(App& app, std::function<void()> setup) override;
  bool request_exit(int code) override;

  const GtkBackendOptions& options() const { return options_; }
  WebKitWebContext* context() const { return context_.get(); }
  App* app() const { return app_; }

  // Expires with the backend, for what may outlive it (window handles kept
  // by threads until the process ends).
  std::weak_ptr<const void> liveness() const { return alive_; }

  // Window bookkeeping, on the loop thread.
  void window_opened() { ++open_windows_; }
  void window_closed();

 private:
  static gboolean run_queued(gpointer self);
  void start_context();

  GtkBackendOptions options_;
  std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
  App* app_ = nullptr;
  kelmo::glib_holders::Object<WebKitWebContext> context_;

  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  bool drain_scheduled_ = false;

  std::atomic<std::thread::id> loop_thread_;
  std::atomic<bool> running_{false};
  int exit_code_ = 0;
  int open_windows_ = 0;
};

// The local scheme, served from the application's assets (scheme.cpp).
void register_local_scheme(GtkBackend& backend);

// WebDriver automation (automation.cpp).
void enable_automation(GtkBackend& backend);

}  // namespace fw::gtk
