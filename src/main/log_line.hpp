// The shell's log: single lines on standard error.
#pragma once

#include <string_view>

namespace kelmo::shell {

// Writes the line and a line feed in one write, so that lines of threads
// that log at the same time never mix.
void write_log_line(std::string_view line);

}  // namespace kelmo::shell
