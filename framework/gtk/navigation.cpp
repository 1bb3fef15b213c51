// Failed navigations of a window's top frame: the failure, with its web-error
// status, goes to the window's navigation-failure handler, which may answer
// a page to show instead.
#include "framework/gtk/load_errors.hpp"
#include "framework/gtk/window.hpp"

namespace fw::gtk {
namespace {

gboolean handle_tls_failure(WebKitWebView*, const char*, GTlsCertificate*,
                            GTlsCertificateFlags errors, gpointer data) {
  // WebKit reports the load failure itself right after this.
  static_cast<WebWindow*>(data)->set_tls_status(web_error_status_for_tls(errors));
  return FALSE;
}

gboolean handle_load_failure(WebKitWebView* view, WebKitLoadEvent, const char* failing_uri,
                             GError* error, gpointer data) {
  auto* window = static_cast<WebWindow*>(data);
  NavigationFailure failure;
  failure.url = failing_uri != nullptr ? failing_uri : "";
  failure.status = window->take_tls_status().value_or(web_error_status(error->domain, error->code));
  const std::optional<std::string> page = window->note_navigation_failed(failure);
  if (!page) return FALSE;
  webkit_web_view_load_alternate_html(view, page->c_str(), failing_uri, nullptr);
  return TRUE;
}

}  // namespace

void connect_load_failures(WebWindow& window, WebKitWebView* view) {
  g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(handle_tls_failure), &window);
  g_signal_connect(view, "load-failed", G_CALLBACK(handle_load_failure), &window);
}

}  // namespace fw::gtk
