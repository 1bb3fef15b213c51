// Windows as the framework's users see them: options to build one, and a
// handle whose operations are safe from any thread. The handle checks and
// posts each operation to the event loop once; the backend's WindowImpl only
// does the work, always on the event-loop thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/event_listeners.hpp"
#include "framework/core/url.hpp"
#include "framework/core/web_error_status.hpp"
#include "framework/core/window_facts.hpp"

namespace fw {

class Backend;

// The program's own pages are served on this origin.
inline constexpr std::string_view local_scheme = "app";
inline constexpr std::string_view local_host = "localhost";
inline constexpr std::string_view local_origin = "app://localhost";

// Whether an address is a page of the local scheme: the scheme on its one
// host, which is all its handler serves, however the address is spelt.
bool is_local_url(std::string_view url);
bool is_local_url(const Url& url);

struct Rgba {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
  bool operator==(const Rgba&) const = default;
};

struct WindowOptions {
  std::string label;
  // A local page ("app://localhost/index.html") or an external https page.
  std::string url;
  std::string title;
  std::optional<Size> inner_size;
  std::optional<Size> min_inner_size;
  bool resizable = true;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool center = false;
  bool maximized = false;
  bool visible = true;
  bool focused = true;
  std::optional<Rgba> background;
  bool file_drop = true;
  // Run at the start of every document of every frame, before page scripts,
  // after the framework's own page objects, in this order.
  std::vector<std::string> init_scripts;
};

enum class WindowEvent { focused, blurred, closed };

// Event payloads keep the order their keys were written in, for the few
// payloads whose key order pages rely on.
using EventPayload = nlohmann::ordered_json;

// A failed navigation, with its web-error status number.
struct NavigationFailure {
  std::string url;
  int status = web_error_unknown;
  // Replaced by a newer navigation or dropped: nothing failed that a page
  // should be shown for.
  bool cancelled() const { return status == web_error_operation_canceled; }
};

// Answers the HTML to show instead of the failed page, or nothing.
using NavigationFailedHandler = std::function<std::optional<std::string>(const NavigationFailure&)>;
using WindowEventHandler = std::function<void(WindowEvent)>;

// The state every window shares across threads: its address as last seen,
// its handlers and whether it is gone. Backends derive their windows from it.
class WindowImpl {
 public:
  virtual ~WindowImpl() = default;

  // Operations, always called on the event-loop thread.
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void focus() = 0;
  virtual void close() = 0;
  virtual void set_size(Size size) = 0;
  virtual void center() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual void minimize() = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual void set_always_on_top(bool on) = 0;
  virtual void set_decorations(bool on) = 0;
  virtual void toggle_maximize() = 0;
  virtual void navigate(const std::string& url) = 0;
  virtual void eval(const std::string& script) = 0;
  // Hands `event` to the window's document marked `document`, and to no
  // other: one that has taken its place drops it.
  virtual void deliver_event(const std::string& document, const std::string& event,
                             const EventPayload& payload) = 0;
  // Clears every kind of browsing data of the webview, then calls `done`.
  virtual void clear_browsing_data(std::function<void()> done) = 0;
  // What the window queries answer: title, sizes, positions, states.
  virtual WindowFacts facts() const = 0;

  // Hands `event` to each of the window's documents that listen for it, on
  // the event-loop thread.
  void deliver_to_listeners(const std::string& event, const EventPayload& payload);

  // Shared state, callable from any thread.
  std::string url() const;
  // The documents that listen for events; a backend leaves its documents as
  // each new top document commits, and brings one back that returns whole.
  EventListeners& listeners() { return listeners_; }
  bool closed() const;
  // Handlers add up: each one registered is called for every event.
  void add_event_handler(WindowEventHandler handler);
  void set_navigation_failed_handler(NavigationFailedHandler handler);

  // For backends, on the event-loop thread.
  void note_url(std::string url);
  void note_event(WindowEvent event);
  std::optional<std::string> note_navigation_failed(const NavigationFailure& failure);

 private:
  mutable std::mutex mutex_;
  std::string url_;
  bool closed_ = false;
  std::vector<WindowEventHandler> event_handlers_;
  NavigationFailedHandler navigation_failed_handler_;
  EventListeners listeners_;
};

class Window {
 public:
  Window(std::string label, std::shared_ptr<WindowImpl> impl, Backend& backend);

  const std::string& label() const { return label_; }
  std::string url() const { return impl_->url(); }
  bool closed() const { return impl_->closed(); }

  void show();
  void hide();
  void focus();
  void close();
  void set_size(Size size);
  void center();
  void maximize();
  void unmaximize();
  void minimize();
  void set_fullscreen(bool on);
  void set_always_on_top(bool on);
  void set_decorations(bool on);
  void toggle_maximize();
  void navigate(std::string url);
  void eval(std::string script);
  void emit(std::string event, EventPayload payload);
  void clear_browsing_data(std::function<void()> done = {});

  void on_event(WindowEventHandler handler) { impl_->add_event_handler(std::move(handler)); }
  void on_navigation_failed(NavigationFailedHandler handler) {
    impl_->set_navigation_failed_handler(std::move(handler));
  }

  // Runs `work` on the event-loop thread with the backend's window, unless
  // the window is gone by then.
  void run_on_loop(std::function<void(WindowImpl&)> work);

  WindowImpl& impl() { return *impl_; }

 private:
  std::string label_;
  std::shared_ptr<WindowImpl> impl_;
  Backend& backend_;
};

}  // namespace fw
