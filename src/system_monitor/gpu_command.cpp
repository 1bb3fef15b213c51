#include "src/system_monitor/gpu_command.hpp"

#include <memory>

#include "src/system_monitor/gpu_sampler.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"

namespace kelmo::system_monitor {
namespace {

// Read on every request, used only by the one that starts the sampler.
std::uint64_t total_memory(SamplerState& sampler) {
  auto guard = sampler.lock();
  return guard ? (*guard)->system.memory.total : 0;
}

}  // namespace

// The gate comes before the sampler is taken, so that a build without one
// answers the gate's sentence.
fw::CommandResult sysmon_gpus(const fw::Invoke& invoke) {
  FW_TRY_VOID(system_monitor_app_gate.check());
  FW_TRY(state, invoke.app->state<SamplerState>(invoke, "state"));
  return latest_gpus(*invoke.app, *state);
}

nlohmann::json latest_gpus(fw::App& app, SamplerState& sampler) {
  const std::uint64_t memory = total_memory(sampler);
  // A GPU sampler made alongside by a concurrent first request is dropped
  // by manage() before it ever started a thread.
  app.manage(std::make_shared<GpuSampler>());
  const std::shared_ptr<GpuSampler> gpus = app.try_state<GpuSampler>();
  gpus->start(memory);
  return gpus->latest();
}

}  // namespace kelmo::system_monitor
