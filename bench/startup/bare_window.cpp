// The start-up peer: the least a program does to show a web page with
// WebKitGTK. One window with one webview on the default web context loads a
// trivial page; the page posts a script message once its load event has
// run ("loaded") and once its first frame is drawn ("painted"), and the
// program writes each message as a line on standard output the moment it
// arrives. The timing script reads the lines; the program keeps no clock.
// It draws the way the program does: the program switches WebKit's
// compositing and its DMA-BUF renderer off unless told otherwise, and so
// does the peer.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

constexpr const char* trivial_page = R"(<!doctype html>
<meta charset="utf-8"><title>peer</title>
<p>A trivial page.</p>
<script>
addEventListener("load", () => {
  const post = (what) => window.webkit.messageHandlers.peer.postMessage(what);
  post("loaded");
  requestAnimationFrame(() => setTimeout(() => post("painted"), 0));
});
</script>)";

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  char* text = jsc_value_to_string(value);
  std::printf("%s\n", text);
  std::fflush(stdout);
  g_free(text);
}

}  // namespace

int main(int argc, char** argv) {
  g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::peer", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "peer");
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  g_object_unref(content);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), trivial_page, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
