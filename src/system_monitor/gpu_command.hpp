// The sysmon_gpus command: the latest figures of the GPU sampler, which the
// first request starts.
#pragma once

#include "framework/core/app.hpp"
#include "framework/core/invoke.hpp"
#include "src/system_monitor/sampler_state.hpp"

namespace kelmo::system_monitor {

// {}
fw::CommandResult sysmon_gpus(const fw::Invoke& invoke);

// Past the gate: the application's GPU sampler, made and started by the
// first request with the machine's total memory as the system sampler holds
// it (0 when that sampler is busy for good), answers its latest snapshot at
// once. The GPU sampler lives as long as the application.
nlohmann::json latest_gpus(fw::App& app, SamplerState& sampler);

}  // namespace kelmo::system_monitor
