// The sysmon_* commands that run programs or read lists through them:
// starting a program, services, start-up entries and application windows.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::system_monitor {

// {cmd: text}
fw::CommandResult sysmon_run(const fw::Invoke& invoke);
// {}
fw::CommandResult sysmon_services(const fw::Invoke& invoke);
fw::CommandResult sysmon_startup(const fw::Invoke& invoke);
fw::CommandResult sysmon_app_windows(const fw::Invoke& invoke);

}  // namespace kelmo::system_monitor
