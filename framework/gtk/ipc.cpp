// Page calls: the bridge script posts each call, stamped with its frame's
// address and whether it is the top frame, to a message handler with reply
// in its own world. The call goes through the application's routing; the
// answer travels back as one JSON envelope, {"ok":value} or {"err":text}.
#include <memory>

#include "framework/gtk/backend.hpp"
#include "framework/gtk/window.hpp"

namespace fw::gtk {
namespace {

using nlohmann::json;

// The pending answer of one page call. Lives on the loop thread only.
struct PendingReply {
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void send(const CommandResult& result) {
    const std::string envelope =
        result ? "{\"ok\":" + result->dump(-1, ' ', false, json::error_handler_t::replace) + "}"
               : json{{"err", result.error()}}.dump(-1, ' ', false, json::error_handler_t::replace);
    JSCValue* value = jsc_value_new_string(context, envelope.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  }

  WebKitScriptMessageReply* reply;
  JSCContext* context;
};

std::string string_property(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::string text;
  if (jsc_value_is_string(value)) {
    gchar* raw = jsc_value_to_string(value);
    text = raw;
    g_free(raw);
  }
  g_object_unref(value);
  return text;
}

bool bool_property(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  const bool result = jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  g_object_unref(value);
  return result;
}

// Reads one call as the bridge sent it; the texts are the page's refusals.
Result<Invoke> read_call(WebWindow& window, JSCValue* message) {
  if (!jsc_value_is_object(message)) return fail("malformed page call");
  const json name = json::parse(string_property(message, "cmd"), nullptr, false);
  if (!name.is_string()) return fail("malformed page call: the command name is not a text");
  Invoke invoke;
  invoke.command = name.get<std::string>();
  invoke.args = json::parse(string_property(message, "args"), nullptr, false);
  if (invoke.args.is_discarded())
    return fail("the arguments of " + invoke.command + " are not valid JSON");
  invoke.window_label = window.label();
  invoke.webview_label = window.label();
  // The top frame is judged by the webview's own address; a child frame by
  // the address its bridge saw, which is that frame's and not its parent's.
  if (bool_property(message, "top")) {
    const char* uri = webkit_web_view_get_uri(window.view());
    invoke.page_url = uri != nullptr ? uri : "";
  } else {
    invoke.page_url = string_property(message, "href");
  }
  return invoke;
}

gboolean handle_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                     gpointer data) {
  auto* window = static_cast<WebWindow*>(data);
  GtkBackend* backend = &window->backend();
  // WebKit objects are released on the loop thread, whichever thread lets go last.
  std::shared_ptr<PendingReply> pending(new PendingReply(reply, jsc_value_get_context(message)),
                                        [backend](PendingReply* p) {
                                          if (backend->on_loop_thread())
                                            delete p;
                                          else
                                            backend->post([p] { delete p; });
                                        });
  Result<Invoke> call = read_call(*window, message);
  if (!call) {
    pending->send(fail(call.error()));
    return TRUE;
  }
  // Answers may come from task threads; WebKit is only touched on the loop.
  call->resolver = Resolver([pending, backend](CommandResult result) {
    if (backend->on_loop_thread()) {
      pending->send(result);
      return;
    }
    backend->post([pending, result = std::move(result)]() mutable { pending->send(result); });
  });
  window->app().handle_invoke(std::move(*call));
  return TRUE;
}

}  // namespace

void connect_page_calls(WebWindow& window, WebKitUserContentManager* content) {
  const std::string signal = std::string("script-message-with-reply-received::") + bridge_handler;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(handle_call), &window);
}

}  // namespace fw::gtk
