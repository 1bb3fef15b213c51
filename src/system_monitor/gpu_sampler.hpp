// The GPU sampler: reading GPU figures means starting programs that take a
// noticeable time, so one background thread samples them in cycles
// (nvidia-smi, then the Windows counters), keeps the latest snapshot and
// pauses 2.5 s between cycles; the page's request only copies the snapshot.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

#include <nlohmann/json.hpp>

namespace kelmo::system_monitor {

inline constexpr std::chrono::milliseconds gpu_sampling_pause{2500};

// One sampling cycle: {gpus: NVIDIA entries then adapter entries, procs:
// process id text to percent, t: Unix seconds when it was done}.
// `total_memory` (bytes) gives the shared-memory size of each adapter.
nlohmann::json sample_gpus(std::uint64_t total_memory, std::stop_token stop = {});

// Owns the sampling thread and the latest snapshot. The thread starts with
// the first start() and runs until stop() or the sampler's end, which end a
// pause at once and a program run by killing the program.
class GpuSampler {
 public:
  explicit GpuSampler(std::chrono::milliseconds pause = gpu_sampling_pause);
  ~GpuSampler();
  GpuSampler(const GpuSampler&) = delete;
  GpuSampler& operator=(const GpuSampler&) = delete;

  // Starts the thread once; the total memory of the first call serves for
  // its whole life, later calls change nothing. A call that comes while
  // another is starting the thread waits for it.
  void start(std::uint64_t total_memory);
  // The latest stored cycle, or {gpus: [], procs: {}} until the first one.
  nlohmann::json latest() const;
  // Ends the thread and waits for it; a cycle it cuts short is not stored.
  // The sampler then never samples again.
  void stop();

 private:
  void sample_until_stopped(std::stop_token stop, std::uint64_t total_memory);

  const std::chrono::milliseconds pause_;
  std::once_flag started_;
  mutable std::mutex latest_mutex_;
  nlohmann::json latest_;
  std::mutex pause_mutex_;
  std::condition_variable_any pause_ended_;
  // Last, so that the thread ends before the members it uses go.
  std::jthread thread_;
};

}  // namespace kelmo::system_monitor
