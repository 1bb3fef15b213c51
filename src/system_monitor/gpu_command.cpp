#include "src/system_monitor/gpu_command.hpp"

#include <memory>

#include "src/system_monitor/gpu_sampler.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"

namespace kelmo::system_monitor {

fw::CommandResult sysmon_gpus(const fw::Invoke&) {
  FW_TRY_VOID(require_system_monitor_app());
  // The total memory comes from the system sampler, which this build does
  // not carry yet.
  return fw::fail(std::string(system_monitor_not_built_text));
}

nlohmann::json latest_gpus(fw::App& app, std::uint64_t total_memory) {
  // A sampler made alongside by a concurrent first request is dropped by
  // manage() before it ever started a thread.
  app.manage(std::make_shared<GpuSampler>());
  const std::shared_ptr<GpuSampler> sampler = app.try_state<GpuSampler>();
  sampler->start(total_memory);
  return sampler->latest();
}

}  // namespace kelmo::system_monitor
