#include "src/system_monitor/process_table.hpp"

#include <ctime>
#include <utility>

namespace kelmo::system_monitor {

const ProcessEntry* ProcessTable::find(std::uint32_t pid) const {
  auto found = entries_.find(pid);
  return found == entries_.end() ? nullptr : &found->second;
}

void ProcessTable::refresh(Depth depth) {
  const auto now = std::chrono::steady_clock::now();
  const double elapsed_ms =
      last_refresh_ == std::chrono::steady_clock::time_point{}
          ? 0.0
          : std::chrono::duration<double, std::milli>(now - last_refresh_).count();
  last_refresh_ = now;
  const auto unix_now = static_cast<std::uint64_t>(std::time(nullptr));
  const bool full = depth == Depth::full;

  std::unordered_map<std::uint32_t, ProcessEntry> refreshed;
  for (std::uint32_t pid : platform::running_process_ids()) {
    auto known = entries_.find(pid);
    const ProcessEntry* old = known == entries_.end() ? nullptr : &known->second;
    // An id reused by a new process is a new process.
    platform::ProcessDetails details{full, full, full || !old || !old->facts.executable};
    auto facts = platform::read_process(pid, details);
    if (!facts) continue;
    if (old && old->facts.start_time != facts->start_time) old = nullptr;
    if (old && !details.executable) facts->executable = old->facts.executable;
    if (old && !full) {
      facts->owner = old->facts.owner;
      facts->arguments = old->facts.arguments;
    }
    ProcessEntry entry;
    if (old) {
      entry.previous_read_bytes = old->facts.read_bytes;
      entry.previous_written_bytes = old->facts.written_bytes;
      if (elapsed_ms > 0 && facts->cpu_milliseconds >= old->facts.cpu_milliseconds)
        entry.cpu_usage = static_cast<float>(
            static_cast<double>(facts->cpu_milliseconds - old->facts.cpu_milliseconds) /
            elapsed_ms * 100.0);
    }
    entry.run_seconds = unix_now > facts->start_time ? unix_now - facts->start_time : 0;
    entry.facts = std::move(*facts);
    refreshed.emplace(pid, std::move(entry));
  }
  entries_ = std::move(refreshed);
}

}  // namespace kelmo::system_monitor
