// The gate of the sysmon_* commands: they work only in the System Monitor
// build.
#pragma once

#include "src/app_gate/app_gate.hpp"

namespace kelmo::system_monitor {

inline constexpr app_gate::AppGate system_monitor_app_gate{
    "app/system-monitor", "system monitor commands are only available in the System Monitor app"};

}  // namespace kelmo::system_monitor
