#include "src/system_monitor/gpu_command.hpp"

#include "src/system_monitor/system_monitor_gate.hpp"

namespace kelmo::system_monitor {

fw::CommandResult sysmon_gpus(const fw::Invoke&) { return refuse_past_the_gate(); }

}  // namespace kelmo::system_monitor
