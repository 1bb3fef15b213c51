// The identity under which the desktop groups the program's windows.
#pragma once

#include <string_view>

namespace platform {

// Sets the process's application identity; a failure changes nothing else.
void set_app_identity(std::string_view identifier);

}  // namespace platform
