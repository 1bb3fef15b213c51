// Page calls: the bridge script posts each call, stamped with the address of
// the document that sends it, to a message handler with reply in its own
// world. The call goes through the application's routing; its text is read,
// and its answer written, in the wire format of framework/core/page_call.hpp.
#include <memory>
#include <optional>
#include <string_view>

#include "framework/core/page_call.hpp"
#include "framework/gtk/backend.hpp"
#include "framework/gtk/window.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk {
namespace {

using kelmo::glib_holders::Object;
using kelmo::glib_holders::Owned;
using kelmo::glib_holders::Text;
using nlohmann::json;

// The pending answer of one page call. Lives on the loop thread only.
struct PendingReply {
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}

  void send(std::string text) {
    // The text goes to WebKit as it is, without another copy or a search
    // for its end.
    auto* owned = new std::string(std::move(text));
    const Owned<GBytes, g_bytes_unref> bytes(g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
        owned));
    const Object<JSCValue> value(jsc_value_new_string_from_bytes(context.get(), bytes.get()));
    webkit_script_message_reply_return_value(reply.get(), value.get());
  }

  const Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref> reply;
  const Object<JSCContext> context;
};

gboolean handle_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                     gpointer data) {
  auto* window = static_cast<WebWindow*>(data);
  GtkBackend* backend = &window->backend();
  const Text text(jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr);
  const std::optional<RawCall> raw = text ? split_call(text.get()) : std::nullopt;
  if (!raw) {
    webkit_script_message_reply_return_error_message(reply, "malformed page call");
    return TRUE;
  }
  // WebKit objects are released on the loop thread, whichever thread lets go last.
  std::shared_ptr<PendingReply> pending(new PendingReply(reply, jsc_value_get_context(message)),
                                        [backend](PendingReply* p) {
                                          if (backend->on_loop_thread())
                                            delete p;
                                          else
                                            backend->post([p] { delete p; });
                                        });
  std::string id(raw->id);
  Result<Invoke> call = read_call(*raw, window->label());
  if (!call) {
    pending->send(answer_envelope(id, fail(call.error())));
    return TRUE;
  }
  // Answers may come from task threads, where the answer is also written
  // out; WebKit itself is only touched on the loop.
  call->resolver = Resolver([pending, backend, id = std::move(id)](CommandResult result) {
    std::string answer = answer_envelope(id, result);
    if (backend->on_loop_thread()) {
      pending->send(std::move(answer));
      return;
    }
    backend->post(
        [pending, answer = std::move(answer)]() mutable { pending->send(std::move(answer)); });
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
