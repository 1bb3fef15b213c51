// The local scheme: "app://localhost/<path>" answered from the application's
// assets by the framework's path rule, with an explicit Content-Type header
// (fetch sees none from set_content_type alone) and, for the origins that
// the framework's rule lets read local assets, the CORS header that their
// cross-origin loads need.
#include <libsoup/soup.h>

#include <string>

#include "framework/core/asset_provider.hpp"
#include "framework/core/local_scheme.hpp"
#include "framework/core/url.hpp"
#include "framework/gtk/backend.hpp"
#include "glib_holders/holders.hpp"

namespace fw::gtk {
namespace {

using kelmo::glib_holders::Object;
using kelmo::glib_holders::Owned;

constexpr std::string_view local_host = "localhost";

void refuse(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& text) {
  const Owned<GError, g_error_free> error(g_error_new_literal(G_IO_ERROR, code, text.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// The host alone: the path is not decoded here, so escapes that decode to
// bytes which are not UTF-8, or to no byte at all, reach the path rule
// instead of failing the whole address.
std::string host_of(const char* uri) {
  const auto parsed = parse_url(uri);
  return parsed ? parsed->host : std::string();
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  auto* backend = static_cast<GtkBackend*>(data);
  const AppDescription& description = backend->app()->description();
  const auto& assets = description.assets;
  if (host_of(webkit_uri_scheme_request_get_uri(request)) != local_host) {
    refuse(request, G_IO_ERROR_NOT_FOUND, "unknown host of the local scheme");
    return;
  }
  std::optional<LocalResponse> answer;
  if (assets) answer = serve_local(*assets, webkit_uri_scheme_request_get_path(request));
  if (!answer) {
    refuse(request, G_IO_ERROR_NOT_FOUND, "no such asset");
    return;
  }
  auto* body = new std::vector<std::uint8_t>(std::move(answer->body));
  const Owned<GBytes, g_bytes_unref> bytes(g_bytes_new_with_free_func(
      body->data(), body->size(),
      [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, body));
  const Object<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  const Object<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(
      stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  const std::string mime(answer->mime_type);
  webkit_uri_scheme_response_set_content_type(response.get(), mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  const std::string content_type(answer->content_type);
  soup_message_headers_replace(headers, "Content-Type", content_type.c_str());
  SoupMessageHeaders* asked = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = asked != nullptr ? soup_message_headers_get_one(asked, "Origin") : nullptr;
  if (origin != nullptr && may_read_local_assets(origin, description.local_asset_readers)) {
    soup_message_headers_replace(headers, "Access-Control-Allow-Origin", origin);
    soup_message_headers_replace(headers, "Vary", "Origin");
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_local_scheme(GtkBackend& backend) {
  const std::string scheme(local_scheme);
  webkit_web_context_register_uri_scheme(backend.context(), scheme.c_str(), serve, &backend,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(backend.context());
  // A secure context for the program's pages, and fetch()/XHR allowed on it.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace fw::gtk
