// The sysmon_* commands that act on processes: the process list, ending a
// process (and its descendants) and changing a process's priority.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::system_monitor {

// {pid: u32, tree?: bool}
fw::CommandResult sysmon_kill(const fw::Invoke& invoke);
// {pid: u32, level: text}
fw::CommandResult sysmon_priority(const fw::Invoke& invoke);
// {}
fw::CommandResult sysmon_processes(const fw::Invoke& invoke);

}  // namespace kelmo::system_monitor
