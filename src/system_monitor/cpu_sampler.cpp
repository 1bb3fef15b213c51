/*
 * Turns running processor time counters into usage percentages by comparing two readings. The
 * constructor takes the first baseline, and a refresh measures against it and then replaces it.
 */
#include "src/system_monitor/cpu_sampler.hpp"

namespace kelmo::system_monitor {

float busy_percent(const platform::CpuTimes& before, const platform::CpuTimes& after) {
  // No progress, or counters that went backwards, count as idle, which also avoids dividing by
  // zero. Otherwise busy 300 to 350 over total 1000 to 1200 gives 50 / 200, or 25 percent.
  if (after.total <= before.total || after.busy < before.busy) return 0;
  return static_cast<float>(static_cast<double>(after.busy - before.busy) /
                            static_cast<double>(after.total - before.total) * 100.0);
}

CpuSampler::CpuSampler() : physical_cores_(platform::physical_core_count()) {
  if (auto reading = platform::read_cpu_times()) last_ = std::move(*reading);
  const std::vector<platform::CpuDescription> described = platform::describe_cpus();
  // The first reading fixes the length of the list; refresh never changes it.
  cpus_.resize(last_.each.size());
  for (std::size_t at = 0; at < cpus_.size() && at < described.size(); ++at) {
    cpus_[at].brand = described[at].brand;
    cpus_[at].mhz = described[at].mhz;
  }
}

void CpuSampler::refresh() {
  auto reading = platform::read_cpu_times();
  // A failed reading keeps the old figures and baseline, so the next good one covers the longer
  // interval.
  if (!reading) return;
  usage_ = busy_percent(last_.all, reading->all);
  for (std::size_t at = 0; at < cpus_.size() && at < reading->each.size(); ++at)
    cpus_[at].usage = at < last_.each.size() ? busy_percent(last_.each[at], reading->each[at]) : 0;
  last_ = std::move(*reading);
}

}  // namespace kelmo::system_monitor
