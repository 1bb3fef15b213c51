/*
 * Builds the webview of one window. make_webview first has make_content fill a user-content
 * manager with message handlers and scripts, then creates the view around it and connects the
 * window's handlers. Nothing is loaded here, so scripts and handlers are in place before the first
 * document.
 */
#include <string_view>

#include "framework/gtk/backend.hpp"
#include "framework/gtk/bridge_script.hpp"
#include "framework/gtk/window.hpp"
#include "framework/page/page_api.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk {
namespace {

using kelmo::glib_holders::Object;
using kelmo::glib_holders::Owned;

void add_script(WebKitUserContentManager* content, std::string_view source,
                const char* world = nullptr) {
  // The view need not end in a NUL, which WebKit's constructor relies on, hence the copy.
  const std::string text(source);
  const Owned<WebKitUserScript, webkit_user_script_unref> script(
      world != nullptr
          ? webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                             nullptr, nullptr)
          : webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  // The manager takes its own reference, so `script` may drop its one on return.
  webkit_user_content_manager_add_script(content, script.get());
}

// One user-content manager per webview, so a page call always knows its
// webview. Scripts run at the start of every document of every frame, in
// the order added: the bridge in its own world, then in the page's world the
// framework's page objects, then the window's own init scripts.
Object<WebKitUserContentManager> make_content(WebWindow& window, const WindowOptions& options) {
  Object<WebKitUserContentManager> content(webkit_user_content_manager_new());
  // The handlers are registered for the bridge's world alone, so scripts in the page's world do
  // not find them under window.webkit.messageHandlers.
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content.get(), bridge_handler, bridge_world);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content.get(), bridge_part_handler, bridge_world);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content.get(), bridge_back_handler, bridge_world);
  add_script(content.get(), gtk_bridge_script(), bridge_world);
  // Scripts given by the application replace the framework's page script; they are not added to
  // it.
  const auto& page_scripts = window.app().description().page_api_scripts;
  if (page_scripts.empty()) {
    add_script(content.get(), page_api_script());
  } else {
    for (std::string_view script : page_scripts) add_script(content.get(), script);
  }
  for (const std::string& script : options.init_scripts) add_script(content.get(), script);
  connect_page_calls(window, content.get());
  return content;
}

// GDK wants channels from 0 to 1: 51 becomes 51 / 255.0 = 0.2.
GdkRGBA to_gdk(Rgba colour) {
  return GdkRGBA{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                 colour.alpha / 255.0};
}

}  // namespace

// The result carries a floating reference that the container adding it takes over. The window's
// own view_ is still unset during this call, so the helpers receive the view as an argument.
WebKitWebView* make_webview(WebWindow& window, const WindowOptions& options) {
  const Object<WebKitUserContentManager> content = make_content(window, options);
  GtkBackend& backend = window.backend();
  // These properties can be set only at construction. The argument list is variadic, so the flag
  // must be passed as a gboolean and the list must end in a null pointer.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", backend.context(), "user-content-manager", content.get(),
      "is-controlled-by-automation", static_cast<gboolean>(backend.options().automation), nullptr));
  if (options.background) {
    const GdkRGBA colour = to_gdk(*options.background);
    webkit_web_view_set_background_color(view, &colour);
  }
  connect_load_failures(window, view);
  connect_documents(window, content.get(), view);
  connect_side_buttons(window, view);
  if (options.file_drop) connect_file_drops(window, view);
  return view;
}

}  // namespace fw::gtk
