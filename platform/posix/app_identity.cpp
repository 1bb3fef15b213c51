#include "platform/app_identity.hpp"

#include <glib.h>

#include <string>

namespace platform {

// Desktops group windows by the program name that GLib hands to GTK, which
// also becomes the windows' class and the application id of their portal.
void set_app_identity(std::string_view identifier) {
  g_set_prgname(std::string(identifier).c_str());
}

}  // namespace platform
