// The sysmon_snapshot command: the whole-machine view of the System Monitor.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::system_monitor {

// {}
fw::CommandResult sysmon_snapshot(const fw::Invoke& invoke);

}  // namespace kelmo::system_monitor
