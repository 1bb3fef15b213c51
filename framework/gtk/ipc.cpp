// Page calls: the bridge script posts each call, stamped with the address of
// the document that sends it and a token of its own for the call, to a
// message handler with reply in its own world. The call goes through the
// application's routing; its text is read, and its answer written, in the
// wire format of framework/core/page_call.hpp. Parts of the answer sent
// ahead of it (answer_parts.hpp) wait under the token until the bridge
// pulls them through a second handler: only the document that holds the
// token can, and WebKit returns each reply to the world that asked. The
// parts are no longer pulled once a new top document commits
// (documents.cpp).
//   call:  token "\n" document "\n" href "\n" id "\n" JSON(cmd) "\n" JSON(args)
//   pull:  token "\n" href   -> the next part's text, "" once the answer
//                               is sent, an error for a token not open
#include <memory>
#include <optional>
#include <string_view>

#include "framework/core/answer_parts.hpp"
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

// The pending answer of one message. Lives on the loop thread only.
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

// WebKit objects are released on the loop thread, whichever thread lets go last.
std::shared_ptr<PendingReply> pending_reply(GtkBackend* backend, WebKitScriptMessageReply* reply,
                                            JSCValue* message) {
  return std::shared_ptr<PendingReply>(new PendingReply(reply, jsc_value_get_context(message)),
                                       [backend](PendingReply* p) {
                                         if (backend->on_loop_thread())
                                           delete p;
                                         else
                                           backend->post([p] { delete p; });
                                       });
}

// The message's text cut at its first line feed: the token, and the rest.
std::optional<std::pair<std::string_view, std::string_view>> token_and_rest(const Text& text) {
  if (!text) return std::nullopt;
  const std::string_view whole(text.get());
  const std::size_t end = whole.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  return std::pair(whole.substr(0, end), whole.substr(end + 1));
}

gboolean handle_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                     gpointer data) {
  auto* window = static_cast<WebWindow*>(data);
  GtkBackend* backend = &window->backend();
  const Text text = message_text(message);
  const auto cut = token_and_rest(text);
  const std::optional<RawCall> raw = cut ? split_call(cut->second) : std::nullopt;
  if (!raw) {
    webkit_script_message_reply_return_error_message(reply, "malformed page call");
    return TRUE;
  }
  std::shared_ptr<PendingReply> pending = pending_reply(backend, reply, message);
  std::string id(raw->id);
  Result<Invoke> call = read_call(*raw, window->label());
  if (!call) {
    pending->send(answer_envelope(id, fail(call.error())));
    return TRUE;
  }
  const std::string token(cut->first);
  std::shared_ptr<PartStreams> streams = window->part_streams();
  call->parts = streams->open(token, raw->href, id);
  // Answers may come from task threads, where the answer is also written
  // out; WebKit itself, and the streams, are only touched on the loop.
  call->resolver = Resolver([pending, backend, id = std::move(id), parts = call->parts,
                             streams = std::move(streams), token](CommandResult result) {
    std::string answer = answer_envelope(id, result);
    if (parts) {
      // A failure takes nothing sent ahead with it: the page drops those.
      const std::string tail = parts->end();
      if (result && !tail.empty()) {
        answer.pop_back();
        answer += tail;
        answer += '}';
      }
    }
    auto finish = [pending, streams, token, opened = parts != nullptr,
                   answer = std::move(answer)]() mutable {
      if (opened) streams->close(token);
      pending->send(std::move(answer));
    };
    if (backend->on_loop_thread())
      finish();
    else
      backend->post(std::move(finish));
  });
  window->app().handle_invoke(std::move(*call));
  return TRUE;
}

// Answers a pull with the stream's next part, at once or when one comes.
void answer_pull(GtkBackend* backend, const std::shared_ptr<AnswerParts>& parts,
                 const std::shared_ptr<PendingReply>& pending) {
  bool ended = false;
  std::optional<std::string> part = parts->take(ended, [backend, parts, pending] {
    backend->post([backend, parts, pending] { answer_pull(backend, parts, pending); });
  });
  if (part)
    pending->send(std::move(*part));
  else if (ended)
    pending->send(std::string());
}

gboolean handle_pull(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                     gpointer data) {
  auto* window = static_cast<WebWindow*>(data);
  const Text text = message_text(message);
  const auto cut = token_and_rest(text);
  std::shared_ptr<AnswerParts> parts =
      cut ? window->part_streams()->find(cut->first, cut->second) : nullptr;
  if (!parts) {
    webkit_script_message_reply_return_error_message(reply, "no such answer");
    return TRUE;
  }
  GtkBackend* backend = &window->backend();
  answer_pull(backend, parts, pending_reply(backend, reply, message));
  return TRUE;
}

}  // namespace

Text message_text(JSCValue* message) {
  return Text(jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr);
}

void connect_page_calls(WebWindow& window, WebKitUserContentManager* content) {
  const std::string prefix = "script-message-with-reply-received::";
  g_signal_connect(content, (prefix + bridge_handler).c_str(), G_CALLBACK(handle_call), &window);
  g_signal_connect(content, (prefix + bridge_part_handler).c_str(), G_CALLBACK(handle_pull),
                   &window);
}

}  // namespace fw::gtk
