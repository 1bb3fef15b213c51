/*
 * Checks that errors from GIO, TLS, libsoup and WebKit are turned into one set of status numbers,
 * and that certificate flags are turned into numbers of the same set. One test walks a table of
 * domain, code and expected number, the other passes flags singly and combined.
 */
#include "framework/gtk/load_errors.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

namespace {

using namespace fw::gtk;

struct LoadErrorCase {
  const char* name;
  GQuark domain;
  // A code has a meaning only within its domain, so the two are passed together.
  int code;
  int status;
};

TEST(LoadErrors, map_to_the_web_error_status_numbers) {
  // Several causes may share a number: both cancellations and a load interrupted by policy give
  // 14. An error from an unknown domain gives 0.
  const LoadErrorCase cases[] = {
      {"connection refused", G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, 12},
      {"host not found", G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, 13},
      {"resolver: not found", G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, 13},
      {"resolver: temporary failure", G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, 13},
      {"webkit cancelled", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, 14},
      {"gio cancelled", G_IO_ERROR, G_IO_ERROR_CANCELLED, 14},
      {"interrupted by policy", WEBKIT_POLICY_ERROR,
       WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, 14},
      {"timed out", G_IO_ERROR, G_IO_ERROR_TIMED_OUT, 7},
      {"network unreachable", G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, 6},
      {"host unreachable", G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, 6},
      {"connection closed", G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, 10},
      {"not connected", G_IO_ERROR, G_IO_ERROR_NOT_CONNECTED, 11},
      {"proxy wants a login", G_IO_ERROR, G_IO_ERROR_PROXY_NEED_AUTH, 18},
      {"bad certificate", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, 5},
      {"client certificate required", G_TLS_ERROR, G_TLS_ERROR_CERTIFICATE_REQUIRED, 3},
      {"too many redirects", SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS, 15},
      {"unparsable response", SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_PARSING, 8},
      {"webkit transport", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, 0},
      {"an unknown domain", g_quark_from_static_string("some-other-error"), 3, 0},
  };
  for (const LoadErrorCase& c : cases)
    EXPECT_EQ(web_error_status(c.domain, c.code), c.status) << c.name;
}

TEST(LoadErrors, certificate_problems_name_the_worst_flag) {
  EXPECT_EQ(web_error_status_for_tls(G_TLS_CERTIFICATE_BAD_IDENTITY), 1);
  EXPECT_EQ(web_error_status_for_tls(G_TLS_CERTIFICATE_EXPIRED), 2);
  EXPECT_EQ(web_error_status_for_tls(G_TLS_CERTIFICATE_NOT_ACTIVATED), 2);
  // Flags are bits and can arrive together, but one number comes out: revoked (4) wins over
  // expired (2).
  EXPECT_EQ(web_error_status_for_tls(G_TLS_CERTIFICATE_REVOKED | G_TLS_CERTIFICATE_EXPIRED), 4);
  EXPECT_EQ(web_error_status_for_tls(G_TLS_CERTIFICATE_UNKNOWN_CA), 5);
  // Here the smaller number wins, 1 over 5, so the choice follows a ranking of the flags and not
  // the size of their numbers.
  EXPECT_EQ(web_error_status_for_tls(G_TLS_CERTIFICATE_UNKNOWN_CA | G_TLS_CERTIFICATE_BAD_IDENTITY),
            1);
}

}  // namespace
