// Processor, memory and operating-system figures of this machine, for the
// system monitor's snapshot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Cumulative processor time; usage is the busy share of two readings' difference.
struct CpuTimes {
  std::uint64_t busy = 0;
  std::uint64_t total = 0;
};

struct CpuTimesReading {
  CpuTimes all;                // every processor together
  std::vector<CpuTimes> each;  // one per logical processor, in system order
};

struct CpuDescription {
  std::string brand;      // "" when unknown
  std::uint64_t mhz = 0;  // 0 when unknown
};

struct MemoryFigures {
  std::uint64_t total = 0;
  std::uint64_t available = 0;
  std::uint64_t swap_total = 0;
  std::uint64_t swap_free = 0;
};

struct OsFacts {
  std::string name;                      // the system's own name
  std::optional<std::string> kernel;     // the build or release text
  std::optional<std::string> long_name;  // the long version text
  std::uint32_t major_version = 0;       // 0 when unknown
};

std::optional<CpuTimesReading> read_cpu_times();
// One per logical processor, in the order of read_cpu_times().each.
std::vector<CpuDescription> describe_cpus();
// Distinct physical cores, or nothing when the system does not say.
std::optional<std::uint32_t> physical_core_count();
std::optional<MemoryFigures> read_memory();
// The 1, 5 and 15 minute load figures; zeros when the system has none.
std::vector<double> load_figures();
// Seconds since the machine started.
std::uint64_t uptime_seconds();
std::optional<std::string> host_name();
// The processor architecture word ("x86_64", "arm64", ...), or nothing.
std::optional<std::string> architecture_word();
OsFacts os_facts();

}  // namespace platform
