/*
 * Connects the page's process commands to the code that does the work. Each command reads its
 * arguments, passes the app gate and only then touches the sampler state or a process. The shell's
 * own process id is handed down with each call, so that the code below can tell the shell from
 * other processes.
 */
#include "src/system_monitor/process_commands.hpp"

#include <cstdint>
#include <string>

#include "framework/core/app.hpp"
#include "framework/core/args.hpp"
#include "platform/process_id.hpp"
#include "src/system_monitor/process_ending.hpp"
#include "src/system_monitor/process_list.hpp"
#include "src/system_monitor/sampler_state.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"

namespace kelmo::system_monitor {
namespace {

std::uint32_t own_process_id() {
  return static_cast<std::uint32_t>(platform::current_process_id());
}

}  // namespace

// The gate comes before the sampler is taken, so that a build without one
// answers the gate's sentence.
fw::CommandResult sysmon_kill(const fw::Invoke& invoke) {
  FW_TRY(pid, fw::arg<std::uint32_t>(invoke, "pid"));
  FW_TRY(tree, fw::opt_arg<bool>(invoke, "tree"));
  FW_TRY_VOID(system_monitor_app_gate.check());
  FW_TRY(state, invoke.app->state<SamplerState>(invoke, "state"));
  // Without `tree` only the named process is asked to end.
  return end_processes(*state, pid, tree.value_or(false), own_process_id());
}

fw::CommandResult sysmon_priority(const fw::Invoke& invoke) {
  FW_TRY(pid, fw::arg<std::uint32_t>(invoke, "pid"));
  FW_TRY(level, fw::arg<std::string>(invoke, "level"));
  // Changing a priority needs no process table, so the sampler state is not taken here.
  FW_TRY_VOID(system_monitor_app_gate.check());
  return change_priority(pid, level, own_process_id());
}

fw::CommandResult sysmon_processes(const fw::Invoke& invoke) {
  FW_TRY_VOID(system_monitor_app_gate.check());
  FW_TRY(state, invoke.app->state<SamplerState>(invoke, "state"));
  return process_list(*state, own_process_id());
}

}  // namespace kelmo::system_monitor
