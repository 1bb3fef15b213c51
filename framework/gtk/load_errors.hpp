// WebKit, GIO and TLS load errors as the web-error status numbers of the home
// platform's webview (framework/core/web_error_status.hpp).
#pragma once

#include <glib.h>

#include "framework/core/web_error_status.hpp"

namespace fw::gtk {

// The status of a load that failed with the error `domain` / `code` (WebKit's
// network and policy errors, GIO, resolver, TLS and HTTP session errors).
int web_error_status(GQuark domain, int code);

// The status of a load stopped by a certificate problem (GTlsCertificateFlags).
int web_error_status_for_tls(guint certificate_flags);

}  // namespace fw::gtk
