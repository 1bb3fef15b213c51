// WebDriver automation, only when the program was started with the
// automation switch: the web context allows it, and the session that
// WebKitWebDriver starts is handed the chosen window's webview.
#include "framework/gtk/backend.hpp"
#include "framework/gtk/window.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk {
namespace {

using kelmo::glib_holders::Owned;

WebKitWebView* automation_view(WebKitAutomationSession*, gpointer data) {
  auto* backend = static_cast<GtkBackend*>(data);
  auto window = backend->app()->window(backend->options().automation_window);
  if (!window) return nullptr;
  return static_cast<WebWindow&>(window->impl()).view();
}

void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* backend = static_cast<GtkBackend*>(data);
  const AppConfig& config = backend->app()->description().config;
  const Owned<WebKitApplicationInfo, webkit_application_info_unref> info(
      webkit_application_info_new());
  webkit_application_info_set_name(info.get(), config.product_name.c_str());
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(automation_view), backend);
}

}  // namespace

void enable_automation(GtkBackend& backend) {
  webkit_web_context_set_automation_allowed(backend.context(), TRUE);
  g_signal_connect(backend.context(), "automation-started", G_CALLBACK(automation_started),
                   &backend);
}

}  // namespace fw::gtk
