/*
 * Turns a failed load into one web-error status number by two routes. web_error_status picks a
 * mapping by the error's domain and hands the code to that domain's switch;
 * web_error_status_for_tls reads certificate flags instead. Neither keeps state, and each input
 * gets a number, since every switch and both public functions end in a fallback.
 */
#include "framework/gtk/load_errors.hpp"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

namespace fw::gtk {
namespace {

// Codes with no case of their own, such as G_IO_ERROR_FAILED, come out as web_error_unknown.
int io_error_status(int code) {
  switch (code) {
    case G_IO_ERROR_CONNECTION_REFUSED:
      return web_error_cannot_connect;
    case G_IO_ERROR_TIMED_OUT:
      return web_error_timeout;
    case G_IO_ERROR_CANCELLED:
      return web_error_operation_canceled;
    case G_IO_ERROR_HOST_NOT_FOUND:
      return web_error_host_name_not_resolved;
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
      return web_error_server_unreachable;
    case G_IO_ERROR_CONNECTION_CLOSED:  // also G_IO_ERROR_BROKEN_PIPE
      return web_error_connection_reset;
    case G_IO_ERROR_NOT_CONNECTED:
      return web_error_disconnected;
    case G_IO_ERROR_PROXY_AUTH_FAILED:
    case G_IO_ERROR_PROXY_NEED_AUTH:
      return web_error_valid_proxy_authentication_required;
    case G_IO_ERROR_PROXY_FAILED:
    case G_IO_ERROR_PROXY_NOT_ALLOWED:
      return web_error_cannot_connect;
    default:
      return web_error_unknown;
  }
}

// The default matches the bad-certificate case, so a failed handshake also reads as an invalid
// certificate.
int tls_error_status(int code) {
  switch (code) {
    case G_TLS_ERROR_BAD_CERTIFICATE:
      return web_error_certificate_is_invalid;
    case G_TLS_ERROR_CERTIFICATE_REQUIRED:
    case G_TLS_ERROR_BAD_CERTIFICATE_PASSWORD:
      return web_error_client_certificate_contains_errors;
    case G_TLS_ERROR_EOF:
      return web_error_connection_aborted;
    default:
      return web_error_certificate_is_invalid;
  }
}

int session_error_status(int code) {
  switch (code) {
    case SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS:
    case SOUP_SESSION_ERROR_REDIRECT_NO_LOCATION:
    case SOUP_SESSION_ERROR_REDIRECT_BAD_URI:
      return web_error_redirect_failed;
    case SOUP_SESSION_ERROR_PARSING:
    case SOUP_SESSION_ERROR_ENCODING:
      return web_error_http_invalid_server_response;
    default:
      return web_error_unexpected_error;
  }
}

}  // namespace

// A code has meaning only within its domain, so the domain is tested first. The domains are quarks
// obtained at run time, which rules out a switch. For example, G_IO_ERROR with
// G_IO_ERROR_TIMED_OUT passes the first two tests and gives web_error_timeout.
int web_error_status(GQuark domain, int code) {
  if (domain == WEBKIT_NETWORK_ERROR)
    return code == WEBKIT_NETWORK_ERROR_CANCELLED ? web_error_operation_canceled
                                                  : web_error_unknown;
  // A navigation replaced by a download or dropped by a policy decision.
  if (domain == WEBKIT_POLICY_ERROR) return web_error_operation_canceled;
  if (domain == G_IO_ERROR) return io_error_status(code);
  if (domain == G_RESOLVER_ERROR) return web_error_host_name_not_resolved;
  if (domain == G_TLS_ERROR) return tls_error_status(code);
  if (domain == SOUP_SESSION_ERROR) return session_error_status(code);
  return web_error_unknown;
}

// Several flags can be set at once, and the order of the tests decides which is reported: a
// certificate both expired and issued for another host gives web_error_certificate_expired.
int web_error_status_for_tls(guint certificate_flags) {
  if (certificate_flags & G_TLS_CERTIFICATE_REVOKED) return web_error_certificate_revoked;
  if (certificate_flags & (G_TLS_CERTIFICATE_EXPIRED | G_TLS_CERTIFICATE_NOT_ACTIVATED))
    return web_error_certificate_expired;
  if (certificate_flags & G_TLS_CERTIFICATE_BAD_IDENTITY)
    return web_error_certificate_common_name_is_incorrect;
  // An unknown issuer, an insecure algorithm or an empty mask ends here.
  return web_error_certificate_is_invalid;
}

}  // namespace fw::gtk
