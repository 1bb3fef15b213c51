// Stops the process at once for a failure it cannot go on after.
#pragma once

#include <string_view>

namespace kelmo::shell {

[[noreturn]] void fatal_stop(std::string_view message);

}  // namespace kelmo::shell
