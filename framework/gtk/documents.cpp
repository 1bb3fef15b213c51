// A webview's top documents. When a new one commits, the documents before
// it are gone for the shell: the parts of their calls' answers are no longer
// pulled and they hear no more events. The webview may yet bring one back
// whole from its back/forward cache; its bridge then says so, with the
// document's mark, and the document hears again what it listened for.
//   back:  mark   -> null
#include "framework/gtk/backend.hpp"
#include "framework/gtk/window.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk {
namespace {

void handle_load(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* window = static_cast<WebWindow*>(data);
  window->part_streams()->close_all();
  window->listeners().leave_documents();
}

gboolean handle_back(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                     gpointer data) {
  const kelmo::glib_holders::Text mark = message_text(message);
  if (mark) static_cast<WebWindow*>(data)->listeners().bring_back(mark.get());
  const kelmo::glib_holders::Object<JSCValue> nothing(
      jsc_value_new_null(jsc_value_get_context(message)));
  webkit_script_message_reply_return_value(reply, nothing.get());
  return TRUE;
}

}  // namespace

void connect_documents(WebWindow& window, WebKitUserContentManager* content, WebKitWebView* view) {
  g_signal_connect(view, "load-changed", G_CALLBACK(handle_load), &window);
  const std::string signal =
      std::string("script-message-with-reply-received::") + bridge_back_handler;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(handle_back), &window);
}

}  // namespace fw::gtk
