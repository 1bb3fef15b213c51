// The sampler's processor figures: usage of each logical CPU and of all of
// them together, measured between refreshes, with brand and frequency.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine_facts.hpp"

namespace kelmo::system_monitor {

struct LogicalCpu {
  float usage = 0;  // percent
  std::uint64_t mhz = 0;
  std::string brand;
};

class CpuSampler {
 public:
  // Reads the processors' descriptions, once, and a first usage reading.
  CpuSampler();

  // Usage since the previous refresh.
  void refresh();

  const std::vector<LogicalCpu>& cpus() const { return cpus_; }
  float usage() const { return usage_; }
  // The system's frequency for all processors together; 0 when it has none.
  std::uint64_t mhz() const { return 0; }
  std::optional<std::uint32_t> physical_cores() const { return physical_cores_; }

 private:
  std::vector<LogicalCpu> cpus_;
  float usage_ = 0;
  platform::CpuTimesReading last_{};
  std::optional<std::uint32_t> physical_cores_;
};

// The busy share between two readings of one processor, in percent.
float busy_percent(const platform::CpuTimes& before, const platform::CpuTimes& after);

}  // namespace kelmo::system_monitor
