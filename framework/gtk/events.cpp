// Events to a page: the payload goes to the bridge world as an argument, not
// pasted into script text, with the mark of the document it is for. The
// bridge hands it to the page as a "__shell:event" only when that document
// is still the one it runs in.
#include "framework/gtk/backend.hpp"
#include "framework/gtk/window.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk {

void WebWindow::deliver_event(const std::string& document, const std::string& event,
                              const EventPayload& payload) {
  const EventPayload message{{"event", event}, {"payload", payload}};
  const std::string detail = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&builder, "{sv}", "mark", g_variant_new_string(document.c_str()));
  g_variant_builder_add(&builder, "{sv}", "detail", g_variant_new_string(detail.c_str()));
  // WebKit only borrows the arguments: a floating reference handed to it
  // would never be released, one event's worth of memory each time.
  const kelmo::glib_holders::Owned<GVariant, g_variant_unref> arguments(
      g_variant_ref_sink(g_variant_builder_end(&builder)));
  // The top document may have changed since: its bridge, or none yet,
  // decides.
  static constexpr std::string_view body =
      "const deliver = window.__shellEvent; if (deliver) deliver(mark, detail);";
  webkit_web_view_call_async_javascript_function(view_, body.data(),
                                                 static_cast<gssize>(body.size()), arguments.get(),
                                                 bridge_world, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace fw::gtk
