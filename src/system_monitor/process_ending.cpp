/*
 * Ends processes and changes priorities, refusing protected ids before anything is touched. Ending
 * works on the sampler's process table: it is locked and refreshed, the targets are collected from
 * its parent links, and they are then ended in reverse order. Changing a priority needs only the
 * id and goes straight to the platform.
 */
#include "src/system_monitor/process_ending.hpp"

#include <algorithm>
#include <ranges>
#include <string>

#include "platform/process_end.hpp"

namespace kelmo::system_monitor {
namespace {

// Ids below this belong to the system itself.
constexpr std::uint32_t lowest_endable_id = 5;

bool listed(const std::vector<std::uint32_t>& ids, std::uint32_t pid) {
  return std::find(ids.begin(), ids.end(), pid) != ids.end();
}

}  // namespace

std::vector<std::uint32_t> kill_targets(const ProcessTable& table, std::uint32_t pid, bool tree,
                                        std::uint32_t self) {
  // `pid` is taken unchecked, even when it equals `self` or is not in the table; end_processes()
  // refuses the shell before it calls this.
  std::vector<std::uint32_t> targets{pid};
  if (!tree) return targets;
  // The list grows while it is walked, so deeper descendants are found too.
  for (std::size_t at = 0; at < targets.size(); ++at) {
    // A copy, not a reference, because push_back below may move the list's storage.
    const std::uint32_t parent = targets[at];
    for (const auto& [child, entry] : table.entries())
      if (entry.facts.ppid == parent && child != self && !listed(targets, child))
        targets.push_back(child);
  }
  return targets;
}

fw::Result<nlohmann::json> end_processes(SamplerState& state, std::uint32_t pid, bool tree,
                                         std::uint32_t self) {
  FW_TRY(record, state.lock());
  ProcessTable& table = record->system.processes;
  // The parent test and the walk below both rely on current parent links, so the refresh comes
  // first.
  table.refresh(ProcessTable::Depth::incremental);

  const ProcessEntry* own = table.find(self);
  const bool is_parent = own && own->facts.ppid && *own->facts.ppid == pid;
  if (pid < lowest_endable_id || pid == self || is_parent)
    return fw::fail(std::string(cannot_end_text));

  const std::vector<std::uint32_t> targets = kill_targets(table, pid, tree, self);
  std::size_t ended = 0;
  // The requested process goes last, so its descendants cannot be re-parented
  // away from the walk before they are ended.
  for (const std::uint32_t target : std::views::reverse(targets))
    if (table.find(target) && platform::end_process(target)) ++ended;
  // `asked` counts the requested process even if the table lacks it, so an unknown id without
  // children answers asked 1, ended 0.
  return nlohmann::json{{"asked", targets.size()}, {"ended", ended}};
}

platform::PriorityClass priority_class_for(std::string_view level) {
  using platform::PriorityClass;
  // Words are compared exactly, so "High" picks normal.
  if (level == "low" || level == "efficiency") return PriorityClass::idle;
  if (level == "below") return PriorityClass::below_normal;
  if (level == "above") return PriorityClass::above_normal;
  if (level == "high") return PriorityClass::high;
  return PriorityClass::normal;
}

fw::Result<nlohmann::json> change_priority(std::uint32_t pid, std::string_view level,
                                           std::uint32_t self) {
  // Unlike ending, this lets the shell's parent through.
  if (pid < lowest_endable_id || pid == self)
    return fw::fail(std::string(priority_not_allowed_text));
  if (!platform::set_priority_class(pid, priority_class_for(level)))
    return fw::fail(std::string(priority_refused_text));
  return nullptr;
}

}  // namespace kelmo::system_monitor
