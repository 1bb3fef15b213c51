/*
 * Samples GPU figures on a background thread and hands out copies of the last finished cycle. The
 * loop builds each snapshot without holding a lock, then swaps it in under the mutex that readers
 * take to copy it. Stopping signals one token that reaches both the running cycle and the pause,
 * then joins the thread.
 */
#include "src/system_monitor/gpu_sampler.hpp"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "src/system_monitor/gpu_counters.hpp"
#include "src/system_monitor/nvidia_smi.hpp"

namespace kelmo::system_monitor {
namespace {

std::uint64_t unix_seconds_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

nlohmann::json initial_snapshot() {
  return {{"gpus", nlohmann::json::array()}, {"procs", nlohmann::json::object()}};
}

}  // namespace

nlohmann::json sample_gpus(std::uint64_t total_memory, std::stop_token stop) {
  std::vector<nlohmann::json> gpus;
  nlohmann::json procs = nlohmann::json::object();
  // NVIDIA entries must be in `gpus` first, because the Windows report is merged into them.
  query_nvidia(gpus, procs, stop);
  query_gpus(gpus, procs, total_memory, stop);
  return {{"gpus", std::move(gpus)}, {"procs", std::move(procs)}, {"t", unix_seconds_now()}};
}

GpuSampler::GpuSampler(std::chrono::milliseconds pause)
    : pause_(pause), latest_(initial_snapshot()) {}

GpuSampler::~GpuSampler() { stop(); }

void GpuSampler::start(std::uint64_t total_memory) {
  std::call_once(started_, [&] {
    try {
      thread_ = std::jthread(
          [this, total_memory](std::stop_token stop) { sample_until_stopped(stop, total_memory); });
    } catch (const std::system_error& error) {
      // A thread that cannot be created is a broken invariant of the process.
      std::fprintf(stderr, "system monitor: cannot start the GPU sampler: %s\n", error.what());
      std::abort();
    }
  });
}

nlohmann::json GpuSampler::latest() const {
  std::lock_guard lock(latest_mutex_);
  return latest_;
}

void GpuSampler::stop() {
  // Spends the once-guard, so that no start() after a stop starts a thread.
  std::call_once(started_, [] {});
  // If no thread ever ran, the request does nothing and the join is skipped, as on the
  // destructor's stop after an explicit one.
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void GpuSampler::sample_until_stopped(std::stop_token stop, std::uint64_t total_memory) {
  while (!stop.stop_requested()) {
    nlohmann::json snapshot = sample_gpus(total_memory, stop);
    // A stopped cycle lost the programs it was waiting for: keep the last.
    if (stop.stop_requested()) return;
    {
      std::lock_guard lock(latest_mutex_);
      // The replaced snapshot is freed when the loop body ends, outside this lock.
      latest_.swap(snapshot);
    }
    std::unique_lock lock(pause_mutex_);
    // The predicate stays false, so a spurious wake-up cannot shorten the pause; a stop request
    // still ends it.
    pause_ended_.wait_for(lock, stop, pause_, [] { return false; });
  }
}

}  // namespace kelmo::system_monitor
