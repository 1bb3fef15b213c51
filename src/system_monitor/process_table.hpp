// The sampler's process table: every running process by id, refreshed in
// place so that CPU usage and I/O activity are measured between refreshes.
#pragma once

#include <chrono>
#include <cstdint>
#include <unordered_map>

#include "platform/process_facts.hpp"

namespace kelmo::system_monitor {

struct ProcessEntry {
  platform::ProcessFacts facts;
  float cpu_usage = 0;  // percent of one logical CPU since the previous refresh
  std::uint64_t run_seconds = 0;
  // The I/O counters as the previous refresh found them.
  std::uint64_t previous_read_bytes = 0;
  std::uint64_t previous_written_bytes = 0;
};

class ProcessTable {
 public:
  enum class Depth {
    // Everything, owners and command lines included.
    full,
    // Figures only; the executable path is read once per process, and a
    // process first seen here has no owner and no arguments.
    incremental,
  };

  // Drops processes that ended, adds new ones, refreshes the others.
  void refresh(Depth depth);

  const std::unordered_map<std::uint32_t, ProcessEntry>& entries() const { return entries_; }
  const ProcessEntry* find(std::uint32_t pid) const;

 private:
  std::unordered_map<std::uint32_t, ProcessEntry> entries_;
  std::chrono::steady_clock::time_point last_refresh_{};
};

}  // namespace kelmo::system_monitor
