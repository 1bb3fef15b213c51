/*
 * Runs one top-level GTK window and the webview inside it. create makes the object and build fills
 * it; from then on GTK signals keep the state flags up to date, while the setters send requests to
 * GTK and facts gathers a snapshot. The signal handlers hold a bare pointer to the object, so both
 * ways out, on_destroyed and the destructor, disconnect them first. Window sizes are set in GTK's
 * logical pixels, but facts reports physical ones.
 */
#include "framework/gtk/window.hpp"

#include <algorithm>
#include <charconv>

#include "framework/gtk/backend.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk {
namespace {

using kelmo::glib_holders::Object;

constexpr Size default_size{800, 600};

// The shortest text that reads back as `value`, with a dot before any
// fraction.
std::string decimal_text(double value) {
  // The shortest form of a double needs at most 24 characters, so the conversion cannot run out of
  // room. to_chars also ignores the locale, which could otherwise put a comma into the CSS.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

void set_background(GtkWidget* window, Rgba colour) {
  const Object<GtkCssProvider> provider(gtk_css_provider_new());
  const std::string css = background_css(colour);
  gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
  // The style context keeps its own reference to the provider, so the local one may go at the end
  // of the function.
  gtk_style_context_add_provider(gtk_widget_get_style_context(window),
                                 GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// GTK's logical pixels times the scale: the physical pixels pages are told.
Position physical_position(int x, int y, int scale) { return {x * scale, y * scale}; }
// A window of 800 by 600 at scale 2 is reported as 1600 by 1200.
Size physical_size(int width, int height, int scale) {
  return {static_cast<std::uint32_t>(width * scale), static_cast<std::uint32_t>(height * scale)};
}

// Null in, nothing out: callers pass GDK's answer straight in, and GDK may know no such monitor.
std::optional<MonitorFacts> monitor_facts(GdkMonitor* monitor) {
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  MonitorFacts facts;
  if (model != nullptr) facts.name = model;
  facts.position = physical_position(area.x, area.y, scale);
  facts.size = physical_size(area.width, area.height, scale);
  facts.scale_factor = scale;
  return facts;
}

}  // namespace

// CSS takes the colour channels as 0 to 255 but alpha as 0 to 1: red 255 with alpha 51 gives
// "rgba(255,0,0,0.2)".
std::string background_css(Rgba colour) {
  return "window { background-color: rgba(" + std::to_string(colour.red) + "," +
         std::to_string(colour.green) + "," + std::to_string(colour.blue) + "," +
         decimal_text(colour.alpha / 255.0) + "); }";
}

// Building is a separate step after make_shared because on_destroyed calls shared_from_this, which
// needs a shared_ptr that already owns the object.
Result<std::shared_ptr<WebWindow>> WebWindow::create(GtkBackend& backend, App& app,
                                                     const WindowOptions& options) {
  if (options.label.empty()) return fail("a window needs a label");
  auto window = std::make_shared<WebWindow>(backend, app, options.label);
  window->build(options);
  return window;
}

WebWindow::WebWindow(GtkBackend& backend, App& app, std::string label)
    : backend_(backend), backend_alive_(backend.liveness()), app_(app), label_(std::move(label)) {}

WebWindow::~WebWindow() {
  // Reached at the end of the program with the window still open: take it
  // down without telling the application, which is being taken down too.
  // A handle that outlived the backend (kept by a thread until the process
  // ends) finds GTK gone with it and leaves everything alone.
  if (window_ == nullptr || backend_alive_.expired() || !backend_.on_loop_thread()) return;
  // Disconnecting must come before the destroy call. Otherwise the "destroy" signal would reach
  // on_destroyed, where shared_from_this throws because no shared_ptr owns the object any more.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
  gtk_widget_destroy(window_);
}

// Everything is set before the window is first shown, so it appears in its final form. The view
// must exist before connect_window_signals, which attaches to it as well.
void WebWindow::build(const WindowOptions& options) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), options.title.c_str());
  const Size size = options.inner_size.value_or(default_size);
  gtk_window_set_default_size(GTK_WINDOW(window_), static_cast<int>(size.width),
                              static_cast<int>(size.height));
  if (options.min_inner_size) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(options.min_inner_size->width);
    hints.min_height = static_cast<int>(options.min_inner_size->height);
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  resizable_ = options.resizable;
  gtk_window_set_resizable(GTK_WINDOW(window_), options.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window_), options.decorations);
  always_on_top_ = options.always_on_top;
  gtk_window_set_keep_above(GTK_WINDOW(window_), options.always_on_top);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), options.skip_taskbar);
  gtk_window_set_skip_pager_hint(GTK_WINDOW(window_), options.skip_taskbar);
  if (options.center) gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  if (options.maximized) gtk_window_maximize(GTK_WINDOW(window_));
  gtk_window_set_focus_on_map(GTK_WINDOW(window_), options.focused);
  if (options.background) set_background(window_, *options.background);

  view_ = make_webview(*this, options);
  // The container takes over the view's floating reference; destroying the window therefore takes
  // the view with it.
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // A window that cannot be resized takes the size of what it holds.
  if (!resizable_)
    gtk_widget_set_size_request(GTK_WIDGET(view_), static_cast<int>(size.width),
                                static_cast<int>(size.height));
  // Showing a window does not show its children, so the view is shown by itself, even if the
  // window stays hidden for now.
  gtk_widget_show(GTK_WIDGET(view_));
  connect_window_signals();
  // Paired with window_closed in on_destroyed.
  backend_.window_opened();

  // The address is noted before the load starts, so it is known without waiting for notify::uri.
  note_url(options.url);
  webkit_web_view_load_uri(view_, options.url.c_str());
  // A hidden window still loads its page. Presenting also asks for the focus, which a plain show
  // does not.
  if (options.visible) {
    if (options.focused)
      gtk_window_present(GTK_WINDOW(window_));
    else
      gtk_widget_show(window_);
  }
}

// `this` is passed without a reference and is also the key by which the handlers are later
// disconnected, so a new handler on these widgets should pass the same pointer.
void WebWindow::connect_window_signals() {
  g_signal_connect(window_, "destroy", G_CALLBACK(handle_destroy), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(handle_state), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(handle_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(handle_focus_out), this);
  g_signal_connect(view_, "notify::uri", G_CALLBACK(handle_uri), this);
}

void WebWindow::handle_destroy(GtkWidget*, gpointer self) {
  static_cast<WebWindow*>(self)->on_destroyed();
}

void WebWindow::on_destroyed() {
  // The application may hold the last handle of this window; keep it alive
  // until the signal emission is over.
  auto keep = shared_from_this();
  // The handlers go while the pointers are still valid, as handle_uri uses view_ without a check.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
  // A null window_ makes the destructor return early instead of destroying the window twice.
  window_ = nullptr;
  view_ = nullptr;
  note_event(WindowEvent::closed);
  app_.forget_window(label_);
  backend_.window_closed();
  // The empty task exists only to hold `keep` until the loop gets to it, which puts off the
  // destructor past this emission.
  backend_.post([keep] {});
}

// The flags follow what the window system reports, not what was requested. FALSE lets GTK's other
// handlers see the event too.
gboolean WebWindow::handle_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  const GdkWindowState state = event->new_window_state;
  self->maximized_ = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  self->minimized_ = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  self->fullscreen_ = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  // The "above" bit is read only if this event changed it. An event that only maximizes the window
  // thus leaves the value recorded by set_always_on_top alone.
  if (event->changed_mask & GDK_WINDOW_STATE_ABOVE)
    self->always_on_top_ = (state & GDK_WINDOW_STATE_ABOVE) != 0;
  return FALSE;
}

gboolean WebWindow::handle_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  self->focused_ = true;
  self->note_event(WindowEvent::focused);
  return FALSE;
}

gboolean WebWindow::handle_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  self->focused_ = false;
  self->note_event(WindowEvent::blurred);
  return FALSE;
}

// Catches address changes the program did not start, such as a followed link or a redirect.
void WebWindow::handle_uri(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  const char* uri = webkit_web_view_get_uri(self->view_);
  self->note_url(uri != nullptr ? uri : "");
}

// Reading clears the value, so a certificate status counts for one failure only; the next failure
// without one falls back to its own error code.
std::optional<int> WebWindow::take_tls_status() { return std::exchange(tls_status_, std::nullopt); }

// These calls use window_ unchecked, so they belong to the time between build and on_destroyed.
void WebWindow::show() { gtk_widget_show(window_); }
void WebWindow::hide() { gtk_widget_hide(window_); }
void WebWindow::focus() { gtk_window_present(GTK_WINDOW(window_)); }
// Destroys at once: on_destroyed runs inside this call, and window_ is null when it returns.
void WebWindow::close() { gtk_widget_destroy(window_); }

void WebWindow::set_size(Size size) {
  const int width = static_cast<int>(size.width);
  const int height = static_cast<int>(size.height);
  // A fixed-size window follows its content's size request, so resizing the window alone would not
  // change it.
  if (!resizable_) gtk_widget_set_size_request(GTK_WIDGET(view_), width, height);
  gtk_window_resize(GTK_WINDOW(window_), width, height);
}

void WebWindow::center() {
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkWindow* surface = gtk_widget_get_window(window_);
  // Before the window is realized it has no surface and so no monitor of its own. The primary
  // monitor stands in, then the first one, since some displays name no primary; with no monitor at
  // all the window stays put.
  GdkMonitor* monitor = surface != nullptr ? gdk_display_get_monitor_at_window(display, surface)
                                           : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  // Half the free space goes on each side: an 800-wide window in a 1920-wide work area starting at
  // 0 lands at x = 560. The max keeps a window larger than the area at its top left corner instead
  // of off screen.
  gtk_window_move(GTK_WINDOW(window_), area.x + std::max(0, (area.width - width) / 2),
                  area.y + std::max(0, (area.height - height) / 2));
}

// These are requests to the window manager; maximized_ and minimized_ change only when
// handle_state hears of the result.
void WebWindow::maximize() { gtk_window_maximize(GTK_WINDOW(window_)); }
void WebWindow::unmaximize() { gtk_window_unmaximize(GTK_WINDOW(window_)); }
void WebWindow::minimize() { gtk_window_iconify(GTK_WINDOW(window_)); }

void WebWindow::set_fullscreen(bool on) {
  if (on)
    gtk_window_fullscreen(GTK_WINDOW(window_));
  else
    gtk_window_unfullscreen(GTK_WINDOW(window_));
}

void WebWindow::set_always_on_top(bool on) {
  // Recorded right away, so facts answers with the requested value before any state event arrives.
  always_on_top_ = on;
  gtk_window_set_keep_above(GTK_WINDOW(window_), on);
}

void WebWindow::set_decorations(bool on) { gtk_window_set_decorated(GTK_WINDOW(window_), on); }

// Decides by the last reported state, not by the last request.
void WebWindow::toggle_maximize() {
  if (maximized_)
    unmaximize();
  else
    maximize();
}

void WebWindow::navigate(const std::string& url) {
  note_url(url);
  webkit_web_view_load_uri(view_, url.c_str());
}

// The script runs in the page's own world. No callback is given, so its result and any exception
// are dropped.
void WebWindow::eval(const std::string& script) {
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

WindowFacts WebWindow::facts() const {
  GtkWindow* window = GTK_WINDOW(window_);
  const int scale = gtk_widget_get_scale_factor(window_);
  int width = 0, height = 0, x = 0, y = 0;
  gtk_window_get_size(window, &width, &height);
  gtk_window_get_position(window, &x, &y);
  // GTK's own size and position come first as a fallback, with inner and outer alike; a realized
  // window replaces all but the inner size below.
  WindowFacts facts;
  facts.inner_size = physical_size(width, height, scale);
  facts.outer_size = facts.inner_size;
  facts.outer_position = physical_position(x, y, scale);
  facts.inner_position = facts.outer_position;
  DisplayFacts& display = facts.display.emplace();
  GdkWindow* surface = gtk_widget_get_window(window_);
  GdkDisplay* gdk_display = gtk_widget_get_display(window_);
  if (surface != nullptr) {
    // The frame extents include the window manager's decorations, while the origin is that of the
    // content, so the two positions can differ by the title bar and border.
    GdkRectangle frame;
    gdk_window_get_frame_extents(surface, &frame);
    facts.outer_position = physical_position(frame.x, frame.y, scale);
    facts.outer_size = physical_size(frame.width, frame.height, scale);
    gdk_window_get_origin(surface, &x, &y);
    facts.inner_position = physical_position(x, y, scale);
    display.current = monitor_facts(gdk_display_get_monitor_at_window(gdk_display, surface));
  }
  display.primary = monitor_facts(gdk_display_get_primary_monitor(gdk_display));
  for (int i = 0; i < gdk_display_get_n_monitors(gdk_display); ++i) {
    if (auto monitor = monitor_facts(gdk_display_get_monitor(gdk_display, i)))
      display.available.push_back(*std::move(monitor));
  }
  gboolean dark = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  const char* title = gtk_window_get_title(window);
  facts.title = title != nullptr ? title : "";
  facts.scale_factor = scale;
  facts.is_fullscreen = fullscreen_;
  facts.is_minimized = minimized_;
  facts.is_maximized = maximized_;
  // Either source is enough: the flag from the focus events or GTK's own view of the active
  // window.
  facts.is_focused = focused_ || gtk_window_is_active(window);
  facts.is_decorated = gtk_window_get_decorated(window) != FALSE;
  facts.is_resizable = resizable_;
  facts.is_maximizable = resizable_;
  facts.is_visible = gtk_widget_get_visible(window_) != FALSE;
  facts.is_enabled = gtk_widget_get_sensitive(window_) != FALSE;
  facts.theme = dark ? Theme::dark : Theme::light;
  facts.is_always_on_top = always_on_top_;
  return facts;
}

}  // namespace fw::gtk
