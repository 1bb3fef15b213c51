// Starting a command line that the System Monitor page supplies ("run new
// task"). Running whatever the user typed is the job: the line goes to the
// command interpreter's "start", which runs it as the desktop would.
#pragma once

#include <string_view>

#include "framework/core/result.hpp"

namespace kelmo::system_monitor {

inline constexpr std::string_view empty_command_text = "empty";

// Starts `cmd /c start "" <line>` without a console window and without
// waiting for it. Answers null; "empty" for a line of nothing but blanks;
// the system's start error when the interpreter cannot be started. What
// "start" then makes of the line is not reported.
fw::CommandResult start_command_line(std::string_view line);

}  // namespace kelmo::system_monitor
