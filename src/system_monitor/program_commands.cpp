#include "src/system_monitor/program_commands.hpp"

#include <string>

#include "framework/core/args.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"

namespace kelmo::system_monitor {

fw::CommandResult sysmon_run(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::string>(invoke, "cmd"));
  return refuse_past_the_gate();
}

fw::CommandResult sysmon_services(const fw::Invoke&) { return refuse_past_the_gate(); }
fw::CommandResult sysmon_startup(const fw::Invoke&) { return refuse_past_the_gate(); }
fw::CommandResult sysmon_app_windows(const fw::Invoke&) { return refuse_past_the_gate(); }

}  // namespace kelmo::system_monitor
