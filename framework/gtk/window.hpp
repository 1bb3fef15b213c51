// One GTK window holding one WebKit webview: the backend's WindowImpl. Every
// member runs on the GTK main loop; the framework's Window handle posts there.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/core/answer_parts.hpp"
#include "framework/core/app.hpp"
#include "framework/core/window.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk {

class GtkBackend;

// The style that paints a window's background in `colour`. Its numbers are
// written the C way whatever the user's locale (GTK takes the numeric
// locale from the environment, and CSS knows no decimal comma).
std::string background_css(Rgba colour);

class WebWindow : public WindowImpl, public std::enable_shared_from_this<WebWindow> {
 public:
  static Result<std::shared_ptr<WebWindow>> create(GtkBackend& backend, App& app,
                                                   const WindowOptions& options);
  WebWindow(GtkBackend& backend, App& app, std::string label);
  ~WebWindow() override;

  void show() override;
  void hide() override;
  void focus() override;
  void close() override;
  void set_size(Size size) override;
  void center() override;
  void maximize() override;
  void unmaximize() override;
  void minimize() override;
  void set_fullscreen(bool on) override;
  void set_always_on_top(bool on) override;
  void set_decorations(bool on) override;
  void toggle_maximize() override;
  void navigate(const std::string& url) override;
  void eval(const std::string& script) override;
  void deliver_event(const std::string& document, const std::string& event,
                     const EventPayload& payload) override;
  void clear_browsing_data(std::function<void()> done) override;
  WindowFacts facts() const override;

  const std::string& label() const { return label_; }
  // Null once the window is destroyed.
  WebKitWebView* view() const { return view_; }
  GtkBackend& backend() const { return backend_; }
  App& app() const { return app_; }
  // The answer parts its documents' calls may pull (loop thread only; the
  // pointer outlives the window for answers that come after it).
  const std::shared_ptr<PartStreams>& part_streams() const { return part_streams_; }

  // For the load-failure handlers: the status of a certificate failure that
  // WebKit reports just before the load failure itself.
  std::optional<int> take_tls_status();
  void set_tls_status(int status) { tls_status_ = status; }

 private:
  void build(const WindowOptions& options);
  void connect_window_signals();
  void on_destroyed();

  static void handle_destroy(GtkWidget*, gpointer self);
  static gboolean handle_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean handle_focus_in(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean handle_focus_out(GtkWidget*, GdkEvent*, gpointer self);
  static void handle_uri(GObject*, GParamSpec*, gpointer self);

  GtkBackend& backend_;
  std::weak_ptr<const void> backend_alive_;
  App& app_;
  std::string label_;
  const std::shared_ptr<PartStreams> part_streams_ = std::make_shared<PartStreams>();
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool resizable_ = true;
  bool maximized_ = false;
  bool minimized_ = false;
  bool fullscreen_ = false;
  bool focused_ = false;
  bool always_on_top_ = false;
  std::optional<int> tls_status_;
};

// The webview of a window, with the framework's page objects, the bridge,
// the window's init scripts and its load-failure handling (webview.cpp).
WebKitWebView* make_webview(WebWindow& window, const WindowOptions& options);

// Page calls from the bridge script, and its pulls of their answers' parts
// (ipc.cpp).
void connect_page_calls(WebWindow& window, WebKitUserContentManager* content);
// The text of a message from the bridge; null when it is no text.
kelmo::glib_holders::Text message_text(JSCValue* message);

// The webview's top documents (documents.cpp): once a new one commits, the
// parts of the old one's calls are no longer pulled and it hears no more
// events, until the webview brings it back from its back/forward cache.
void connect_documents(WebWindow& window, WebKitUserContentManager* content, WebKitWebView* view);

// The framework's own handling of files dropped onto the webview (file_drop.cpp).
void connect_file_drops(WebWindow& window, WebKitWebView* view);

// The mouse's back and forward buttons, handed to the page as an event
// (side_buttons.cpp).
void connect_side_buttons(WebWindow& window, WebKitWebView* view);

// Failed navigations (navigation.cpp).
void connect_load_failures(WebWindow& window, WebKitWebView* view);

}  // namespace fw::gtk
