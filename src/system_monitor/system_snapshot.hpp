// The whole-machine view: processors, memory, disks, network interfaces with
// their rates since the previous snapshot, temperatures, load and system
// facts, and the number of processes.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/core/result.hpp"
#include "src/system_monitor/sampler_state.hpp"

namespace kelmo::system_monitor {

struct InterfaceSample {
  std::uint64_t received = 0;
  std::uint64_t previous_received = 0;
  std::uint64_t transmitted = 0;
  std::uint64_t previous_transmitted = 0;
};

// One interface's row, its rates over `interval_seconds`.
nlohmann::json network_row(std::string_view name, const InterfaceSample& sample,
                           double interval_seconds);

// Bytes per second of a counter's growth; a counter that went back (an
// interface reset) gives 0.
std::uint64_t counter_rate(std::uint64_t previous, std::uint64_t current, double interval_seconds);

// Refreshes the fast-changing figures and answers the snapshot. The caller
// has passed the app gate.
fw::Result<nlohmann::json> system_snapshot(SamplerState& state);

}  // namespace kelmo::system_monitor
