// The webview's file-drop switch. On, the framework takes files dragged onto
// the webview from outside: the page gets a "shell://drag-drop" event with
// their paths and the drop position, and the webview neither shows nor
// opens them. Off, such drags reach the page's own drag-and-drop handlers.
#include "framework/gtk/window.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk {
namespace {

using kelmo::glib_holders::Text;
using kelmo::glib_holders::TextList;

constexpr const char* uri_list = "text/uri-list";

// Files dragged in from elsewhere; drags within the page stay the page's.
bool is_file_drag(GtkWidget* view, GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) == view) return false;
  const GdkAtom wanted = gdk_atom_intern_static_string(uri_list);
  for (GList* target = gdk_drag_context_list_targets(context); target != nullptr;
       target = target->next)
    if (GDK_POINTER_TO_ATOM(target->data) == wanted) return true;
  return false;
}

gboolean on_motion(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!is_file_drag(view, context)) return FALSE;
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void on_leave(GtkWidget* view, GdkDragContext* context, guint, gpointer) {
  if (is_file_drag(view, context)) g_signal_stop_emission_by_name(view, "drag-leave");
}

gboolean on_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!is_file_drag(view, context)) return FALSE;
  gtk_drag_get_data(view, context, gdk_atom_intern_static_string(uri_list), time);
  return TRUE;
}

void on_data(GtkWidget* view, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
             guint, guint time, gpointer self) {
  if (!is_file_drag(view, context)) return;
  g_signal_stop_emission_by_name(view, "drag-data-received");
  nlohmann::json paths = nlohmann::json::array();
  const TextList uris(gtk_selection_data_get_uris(data));
  for (gchar** uri = uris.get(); uri != nullptr && *uri != nullptr; ++uri) {
    if (const Text path{g_filename_from_uri(*uri, nullptr, nullptr)}) paths.push_back(path.get());
  }
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  if (paths.empty()) return;
  static_cast<WebWindow*>(self)->deliver_to_listeners(
      "shell://drag-drop", {{"paths", paths}, {"position", {{"x", x}, {"y", y}}}});
}

}  // namespace

void connect_file_drops(WebWindow& window, WebKitWebView* view) {
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), &window);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), &window);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), &window);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), &window);
}

}  // namespace fw::gtk
