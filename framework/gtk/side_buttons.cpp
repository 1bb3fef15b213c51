// The mouse's side buttons. WebKitGTK gives a page their presses with the
// number of the primary button (0), so a page can neither tell them from a
// click nor act on them. The framework takes them before the webview: the
// release of the back or forward button reaches the page as a
// "shell://mouse-button" event carrying the button's DOM number (3 back,
// 4 forward), and the webview sees neither the press nor the release.
#include <optional>

#include "framework/gtk/window.hpp"

namespace fw::gtk {
namespace {

// X numbers the side buttons 8 (back) and 9 (forward).
std::optional<int> dom_number(guint x_button) {
  if (x_button == 8) return 3;
  if (x_button == 9) return 4;
  return std::nullopt;
}

gboolean on_press(GtkWidget*, GdkEventButton* event, gpointer) {
  return dom_number(event->button) ? TRUE : FALSE;
}

gboolean on_release(GtkWidget*, GdkEventButton* event, gpointer self) {
  const std::optional<int> button = dom_number(event->button);
  if (!button) return FALSE;
  static_cast<WebWindow*>(self)->deliver_to_listeners("shell://mouse-button",
                                                      {{"button", *button}});
  return TRUE;
}

}  // namespace

void connect_side_buttons(WebWindow& window, WebKitWebView* view) {
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_press), &window);
  g_signal_connect(view, "button-release-event", G_CALLBACK(on_release), &window);
}

}  // namespace fw::gtk
