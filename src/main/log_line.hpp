// The shell's log: single lines on standard error, and debug lines that
// only show when asked for.
#pragma once

#include <string_view>

namespace kelmo::shell {

// The GLib log domain of the debug lines: G_MESSAGES_DEBUG=kelmo (or all)
// shows them.
inline constexpr const char* debug_log_domain = "kelmo";

// Writes the line and a line feed in one write, so that lines of threads
// that log at the same time never mix.
void write_log_line(std::string_view line);

// A GLib debug message of debug_log_domain: moments that scripts time from
// outside (the page being ready), without changing what anyone else sees.
void write_debug_line(std::string_view line);

}  // namespace kelmo::shell
