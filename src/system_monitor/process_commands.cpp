#include "src/system_monitor/process_commands.hpp"

#include <cstdint>
#include <string>

#include "framework/core/args.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"

namespace kelmo::system_monitor {

fw::CommandResult sysmon_kill(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::uint32_t>(invoke, "pid"));
  FW_TRY_VOID(fw::opt_arg<bool>(invoke, "tree"));
  return refuse_past_the_gate();
}

fw::CommandResult sysmon_priority(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::uint32_t>(invoke, "pid"));
  FW_TRY_VOID(fw::arg<std::string>(invoke, "level"));
  return refuse_past_the_gate();
}

fw::CommandResult sysmon_processes(const fw::Invoke&) { return refuse_past_the_gate(); }

}  // namespace kelmo::system_monitor
