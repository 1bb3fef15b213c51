// Stops the process at once for a failure it cannot go on after.
#pragma once

#include <string_view>

namespace kelmo::shell {

// The exit code of a stop the program cannot go on after.
inline constexpr int fatal_stop_exit_code = 101;

// Writes the message as one line on standard error and ends the process.
[[noreturn]] void fatal_stop(std::string_view message);

}  // namespace kelmo::shell
