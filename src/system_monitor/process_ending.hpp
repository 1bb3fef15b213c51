// Ending a process, with its descendants when asked, and changing a
// process's priority. Neither touches the system's lowest process ids nor
// the shell itself; ending also spares the shell's parent.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/result.hpp"
#include "platform/process_priority.hpp"
#include "src/system_monitor/process_table.hpp"
#include "src/system_monitor/sampler_state.hpp"

namespace kelmo::system_monitor {

inline constexpr std::string_view cannot_end_text = "this process cannot be ended";
inline constexpr std::string_view priority_not_allowed_text = "not allowed";
inline constexpr std::string_view priority_refused_text =
    "could not change the priority (more rights needed)";

// `pid` first, then with `tree` every descendant found breadth first in
// `table`; the shell itself is never among them.
std::vector<std::uint32_t> kill_targets(const ProcessTable& table, std::uint32_t pid, bool tree,
                                        std::uint32_t self);

// Refreshes the process table and ends the targets, the deepest first, each
// at once by the system's hard kill; a target no longer in the table is
// passed over. Answers {asked, ended}. The caller has passed the app gate.
fw::Result<nlohmann::json> end_processes(SamplerState& state, std::uint32_t pid, bool tree,
                                         std::uint32_t self);

// The priority class a page's word picks; unknown words pick normal.
platform::PriorityClass priority_class_for(std::string_view level);

// Sets the priority of `pid`; answers null. The caller has passed the app gate.
fw::Result<nlohmann::json> change_priority(std::uint32_t pid, std::string_view level,
                                           std::uint32_t self);

}  // namespace kelmo::system_monitor
