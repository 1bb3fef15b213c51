// The sysmon_gpus command: the latest figures of the GPU sampler, which the
// first request starts.
#pragma once

#include <cstdint>

#include "framework/core/app.hpp"
#include "framework/core/invoke.hpp"

namespace kelmo::system_monitor {

// {}
fw::CommandResult sysmon_gpus(const fw::Invoke& invoke);

// Past the gate: the application's GPU sampler, made and started with
// `total_memory` (bytes) by the first request, answers its latest snapshot
// at once. The sampler lives as long as the application.
nlohmann::json latest_gpus(fw::App& app, std::uint64_t total_memory);

}  // namespace kelmo::system_monitor
