#include "src/system_monitor/program_commands.hpp"

#include <string>

#include "framework/core/args.hpp"
#include "src/system_monitor/powershell_lists.hpp"
#include "src/system_monitor/program_runner.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"

namespace kelmo::system_monitor {

fw::CommandResult sysmon_run(const fw::Invoke& invoke) {
  FW_TRY(cmd, fw::arg<std::string>(invoke, "cmd"));
  FW_TRY_VOID(system_monitor_app_gate.check());
  return start_command_line(cmd);
}

fw::CommandResult sysmon_services(const fw::Invoke&) {
  FW_TRY_VOID(system_monitor_app_gate.check());
  return services_list();
}

fw::CommandResult sysmon_startup(const fw::Invoke&) {
  FW_TRY_VOID(system_monitor_app_gate.check());
  return startup_list();
}

fw::CommandResult sysmon_app_windows(const fw::Invoke&) {
  FW_TRY_VOID(system_monitor_app_gate.check());
  return app_windows_list();
}

}  // namespace kelmo::system_monitor
