#include "src/system_monitor/system_monitor_commands.hpp"

#include <cstdint>
#include <string>

#include "framework/core/args.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"

namespace kelmo::system_monitor {
namespace {

// The step every command reaches once its arguments are read.
fw::CommandResult past_the_arguments() {
  FW_TRY_VOID(require_system_monitor_app());
  return fw::fail(std::string(system_monitor_not_built_text));
}

}  // namespace

fw::CommandResult sysmon_kill(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::uint32_t>(invoke, "pid"));
  FW_TRY_VOID(fw::opt_arg<bool>(invoke, "tree"));
  return past_the_arguments();
}

fw::CommandResult sysmon_priority(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::uint32_t>(invoke, "pid"));
  FW_TRY_VOID(fw::arg<std::string>(invoke, "level"));
  return past_the_arguments();
}

fw::CommandResult sysmon_run(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::string>(invoke, "cmd"));
  return past_the_arguments();
}

fw::CommandResult sysmon_processes(const fw::Invoke&) { return past_the_arguments(); }
fw::CommandResult sysmon_snapshot(const fw::Invoke&) { return past_the_arguments(); }
fw::CommandResult sysmon_services(const fw::Invoke&) { return past_the_arguments(); }
fw::CommandResult sysmon_startup(const fw::Invoke&) { return past_the_arguments(); }
fw::CommandResult sysmon_app_windows(const fw::Invoke&) { return past_the_arguments(); }
fw::CommandResult sysmon_gpus(const fw::Invoke&) { return past_the_arguments(); }

}  // namespace kelmo::system_monitor
