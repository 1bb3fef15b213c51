// The sysmon_* page commands as far as this build needs them: each reads its
// page arguments, then runs the system-monitor gate, which refuses outside
// the System Monitor app; the commands over the sampler run the gate before
// they would take it, so a build without the sampler still answers the
// gate's sentence.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::system_monitor {

// {pid: u32, tree?: bool}
fw::CommandResult sysmon_kill(const fw::Invoke& invoke);
// {pid: u32, level: text}
fw::CommandResult sysmon_priority(const fw::Invoke& invoke);
// {cmd: text}
fw::CommandResult sysmon_run(const fw::Invoke& invoke);
// {}
fw::CommandResult sysmon_processes(const fw::Invoke& invoke);
fw::CommandResult sysmon_snapshot(const fw::Invoke& invoke);
fw::CommandResult sysmon_services(const fw::Invoke& invoke);
fw::CommandResult sysmon_startup(const fw::Invoke& invoke);
fw::CommandResult sysmon_app_windows(const fw::Invoke& invoke);
fw::CommandResult sysmon_gpus(const fw::Invoke& invoke);

}  // namespace kelmo::system_monitor
