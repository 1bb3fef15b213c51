#include "src/system_monitor/sampler_state.hpp"

#include <exception>
#include <memory>

#include "kelmo/build_settings.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"

namespace kelmo::system_monitor {

void SystemSampler::refresh_memory() {
  if (auto figures = platform::read_memory()) memory = *figures;
}

SamplerGuard::SamplerGuard(SamplerState& state, std::unique_lock<std::mutex> lock)
    : state_(&state), lock_(std::move(lock)), exceptions_at_start_(std::uncaught_exceptions()) {}

SamplerGuard::~SamplerGuard() {
  if (lock_.owns_lock() && std::uncaught_exceptions() > exceptions_at_start_)
    state_->poisoned_ = true;
}

SamplerRecord& SamplerGuard::operator*() const { return state_->record_; }

fw::Result<SamplerGuard> SamplerState::lock() {
  std::unique_lock lock(mutex_);
  if (poisoned_) return fw::fail(std::string(sampler_busy_text));
  return SamplerGuard(*this, std::move(lock));
}

SamplerRecord build_sampler_record() {
  SamplerRecord record;
  for (int pass = 0; pass < 2; ++pass) {
    record.system.processes.refresh(ProcessTable::Depth::full);
    record.system.cpu.refresh();
    record.system.refresh_memory();
  }
  // These counters are the "previous" ones of the first snapshot.
  for (platform::InterfaceCounters& counters : platform::read_interface_counters()) {
    NetworkInterface interface;
    interface.previous_received = counters.received;
    interface.previous_transmitted = counters.transmitted;
    const std::string name = counters.name;
    interface.current = std::move(counters);
    record.networks.emplace(name, std::move(interface));
  }
  record.disks = platform::list_disks();
  record.last_snapshot_at = std::chrono::steady_clock::now();
  return record;
}

bool register_sampler_state_for(fw::App& app, std::string_view panel_url) {
  if (!system_monitor_app_gate.check(panel_url)) return false;
  return app.manage(std::make_shared<SamplerState>(build_sampler_record()));
}

bool register_sampler_state(fw::App& app) {
  return register_sampler_state_for(app, build::panel_url);
}

}  // namespace kelmo::system_monitor
