// The operating system's description of an error number, in the form the
// commands hand to pages: the system's message followed by " (os error N)".
#pragma once

#include <string>

namespace platform {

std::string os_error_text(int error_number);

// os_error_text(errno) at the point of the call.
std::string last_os_error_text();

}  // namespace platform
