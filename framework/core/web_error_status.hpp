// The web-error status numbers of the home platform's webview. Every backend
// reports its failed navigations with these numbers, so pages and the
// offline page show the same numbers on every platform.
#pragma once

namespace fw {

enum WebErrorStatus : int {
  web_error_unknown = 0,
  web_error_certificate_common_name_is_incorrect = 1,
  web_error_certificate_expired = 2,
  web_error_client_certificate_contains_errors = 3,
  web_error_certificate_revoked = 4,
  web_error_certificate_is_invalid = 5,
  web_error_server_unreachable = 6,
  web_error_timeout = 7,
  web_error_http_invalid_server_response = 8,
  web_error_connection_aborted = 9,
  web_error_connection_reset = 10,
  web_error_disconnected = 11,
  web_error_cannot_connect = 12,
  web_error_host_name_not_resolved = 13,
  // A navigation replaced by a newer one, or dropped before it loaded.
  web_error_operation_canceled = 14,
  web_error_redirect_failed = 15,
  web_error_unexpected_error = 16,
  web_error_valid_authentication_credentials_required = 17,
  web_error_valid_proxy_authentication_required = 18,
};

}  // namespace fw
