// The process list: one row per running process, with its owner's account
// name, CPU share of the whole machine and I/O since the previous refresh.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/result.hpp"
#include "platform/user_accounts.hpp"
#include "src/system_monitor/process_table.hpp"
#include "src/system_monitor/sampler_state.hpp"

namespace kelmo::system_monitor {

// One row; `cpu_divisor` is the number of logical CPUs (1 when none).
nlohmann::json process_row(const ProcessEntry& entry,
                           const std::vector<platform::AccountName>& users, double cpu_divisor);

// Refreshes the process table and answers {processes, self}. The caller has
// passed the app gate.
fw::Result<nlohmann::json> process_list(SamplerState& state, std::uint32_t self);

}  // namespace kelmo::system_monitor
