#include "src/system_monitor/snapshot_command.hpp"

#include "framework/core/app.hpp"
#include "src/system_monitor/sampler_state.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"
#include "src/system_monitor/system_snapshot.hpp"

namespace kelmo::system_monitor {

// The gate comes before the sampler is taken, so that a build without one
// answers the gate's sentence.
fw::CommandResult sysmon_snapshot(const fw::Invoke& invoke) {
  FW_TRY_VOID(system_monitor_app_gate.check());
  FW_TRY(state, invoke.app->state<SamplerState>(invoke, "state"));
  return system_snapshot(*state);
}

}  // namespace kelmo::system_monitor
