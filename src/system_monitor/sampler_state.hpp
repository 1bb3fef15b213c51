// The system monitor's one managed state: the system sampler (processes,
// processors, memory, disks, network interfaces) and the instant of the
// previous snapshot, behind one lock. Only a build whose panel address names
// the System Monitor app has it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/app.hpp"
#include "framework/core/result.hpp"
#include "platform/machine_facts.hpp"
#include "platform/network_facts.hpp"
#include "platform/storage_facts.hpp"
#include "src/system_monitor/cpu_sampler.hpp"
#include "src/system_monitor/process_table.hpp"

namespace kelmo::system_monitor {

inline constexpr std::string_view sampler_busy_text = "busy";

// The system object: processes, processors, memory and swap.
struct SystemSampler {
  ProcessTable processes;
  CpuSampler cpu;
  platform::MemoryFigures memory;

  void refresh_memory();
};

struct NetworkInterface {
  platform::InterfaceCounters current;
  std::uint64_t previous_received = 0;
  std::uint64_t previous_transmitted = 0;
};

struct SamplerRecord {
  SystemSampler system;
  std::vector<platform::DiskFacts> disks;
  std::map<std::string, NetworkInterface> networks;
  std::chrono::steady_clock::time_point last_snapshot_at;
};

class SamplerState;

// Exclusive use of the record. A holder that leaves by an exception poisons
// the state for good: what it left half done is never trusted again.
class SamplerGuard {
 public:
  SamplerGuard(SamplerGuard&&) = default;
  SamplerGuard& operator=(SamplerGuard&&) = delete;
  ~SamplerGuard();

  SamplerRecord& operator*() const;
  SamplerRecord* operator->() const { return &**this; }

 private:
  friend class SamplerState;
  SamplerGuard(SamplerState& state, std::unique_lock<std::mutex> lock);

  SamplerState* state_;
  std::unique_lock<std::mutex> lock_;
  int exceptions_at_start_;
};

class SamplerState {
 public:
  explicit SamplerState(SamplerRecord record) : record_(std::move(record)) {}
  SamplerState(const SamplerState&) = delete;
  SamplerState& operator=(const SamplerState&) = delete;

  // Waits for the lock; "busy" once a holder has failed while holding it.
  fw::Result<SamplerGuard> lock();

 private:
  friend class SamplerGuard;
  std::mutex mutex_;
  bool poisoned_ = false;  // guarded by mutex_
  SamplerRecord record_;
};

// A sampler with everything read twice, so that the first snapshot and
// listing already have figures measured over an interval.
SamplerRecord build_sampler_record();

// Registers a freshly built SamplerState when `panel_url` names the System
// Monitor app (one already registered is kept); answers whether it did so.
bool register_sampler_state_for(fw::App& app, std::string_view panel_url);

// The start-up hook's registration, over this build's panel address.
bool register_sampler_state(fw::App& app);

}  // namespace kelmo::system_monitor
