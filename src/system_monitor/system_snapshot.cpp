#include "src/system_monitor/system_snapshot.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <string>

#include "platform/machine_facts.hpp"
#include "platform/temperature_facts.hpp"
#include "src/system_monitor/json_figures.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::system_monitor {
namespace {

using nlohmann::json;

json optional_text(const std::optional<std::string>& text) {
  return text ? json(text::lossy_utf8(std::string_view(*text))) : json(nullptr);
}

std::string disk_kind(const platform::DiskFacts& disk) {
  switch (disk.kind) {
    case platform::DiskKind::hdd:
      return "HDD";
    case platform::DiskKind::ssd:
      return "SSD";
    case platform::DiskKind::unknown:
      break;
  }
  return "Unknown(" + std::to_string(disk.unknown_kind) + ")";
}

json cpu_object(const SystemSampler& system) {
  const std::vector<LogicalCpu>& cpus = system.cpu.cpus();
  json cores = json::array();
  std::uint64_t mhz_sum = 0;
  for (const LogicalCpu& cpu : cpus) {
    cores.push_back({{"mhz", cpu.mhz}, {"usage", finite_or_null(cpu.usage)}});
    mhz_sum += cpu.mhz;
  }
  std::uint64_t mhz = system.cpu.mhz();
  if (mhz == 0 && !cpus.empty()) mhz = mhz_sum / cpus.size();
  auto physical = system.cpu.physical_cores();
  return {
      {"brand", cpus.empty() ? std::string() : text::lossy_utf8(std::string_view(cpus[0].brand))},
      {"cores", std::move(cores)},
      {"logical", cpus.size()},
      {"mhz", mhz},
      {"physical", physical ? json(*physical) : json(nullptr)},
      {"usage", finite_or_null(system.cpu.usage())},
  };
}

json memory_object(const platform::MemoryFigures& memory) {
  const std::uint64_t available = std::min(memory.available, memory.total);
  return {
      {"available", memory.available},
      {"swap_total", memory.swap_total},
      {"swap_used", memory.swap_total - std::min(memory.swap_free, memory.swap_total)},
      {"total", memory.total},
      {"used", memory.total - available},
  };
}

json disk_object(const platform::DiskFacts& disk) {
  return {
      {"free", disk.available},
      {"fs", text::lossy_utf8(std::string_view(disk.file_system))},
      {"kind", disk_kind(disk)},
      {"mount", text::lossy_utf8(std::string_view(disk.mount))},
      {"name", text::lossy_utf8(std::string_view(disk.name))},
      {"removable", disk.removable},
      {"total", disk.total},
  };
}

json sensor_objects() {
  json sensors = json::array();
  for (const platform::TemperatureReading& reading : platform::read_temperatures())
    sensors.push_back({
        {"c", finite_or_null(reading.celsius)},
        {"critical", reading.critical ? finite_or_null(*reading.critical) : json(nullptr)},
        {"label", text::lossy_utf8(std::string_view(reading.label))},
    });
  return sensors;
}

json os_object() {
  const platform::OsFacts facts = platform::os_facts();
  const std::uint64_t uptime = platform::uptime_seconds();
  const std::time_t now = std::time(nullptr);
  const std::uint64_t unix_now = now > 0 ? static_cast<std::uint64_t>(now) : 0;
  return {
      {"arch", optional_text(platform::architecture_word())},
      {"boot", unix_now > uptime ? unix_now - uptime : 0},
      {"host", optional_text(platform::host_name())},
      {"kernel", optional_text(facts.kernel)},
      {"long", optional_text(facts.long_name)},
      {"name", text::lossy_utf8(std::string_view(facts.name))},
      {"uptime", uptime},
      {"version", std::to_string(facts.major_version) + " (" +
                      text::lossy_utf8(std::string_view(facts.kernel.value_or(""))) + ")"},
  };
}

void refresh_interfaces(std::map<std::string, NetworkInterface>& networks) {
  const std::vector<platform::InterfaceCounters> now = platform::read_interface_counters();
  for (auto& [name, interface] : networks) {
    auto found = std::find_if(now.begin(), now.end(),
                              [&](const platform::InterfaceCounters& c) { return c.name == name; });
    // An interface that cannot be read keeps its old pair.
    if (found == now.end()) continue;
    interface.previous_received = interface.current.received;
    interface.previous_transmitted = interface.current.transmitted;
    interface.current = *found;
  }
}

void refresh_free_space(std::vector<platform::DiskFacts>& disks) {
  for (platform::DiskFacts& disk : disks) {
    if (disk.total == 0) continue;
    if (auto available = platform::available_space(disk.mount)) disk.available = *available;
  }
}

}  // namespace

std::uint64_t counter_rate(std::uint64_t previous, std::uint64_t current, double interval_seconds) {
  const std::uint64_t difference = current >= previous ? current - previous : 0;
  const double rate = static_cast<double>(difference) / interval_seconds;
  if (!(rate > 0)) return 0;
  // 2^64 as a double: the first value that no longer fits.
  if (rate >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(rate);
}

json network_row(std::string_view name, const InterfaceSample& sample, double interval_seconds) {
  const std::string valid_name = text::lossy_utf8(name);
  const bool is_virtual = name.starts_with("vEthernet") ||
                          text::lower_case(valid_name).find("loopback") != std::string::npos;
  return {
      {"name", valid_name},
      {"rx_per_s", counter_rate(sample.previous_received, sample.received, interval_seconds)},
      {"rx_total", sample.received},
      {"tx_per_s", counter_rate(sample.previous_transmitted, sample.transmitted, interval_seconds)},
      {"tx_total", sample.transmitted},
      {"virtual", is_virtual},
  };
}

fw::Result<json> system_snapshot(SamplerState& state) {
  FW_TRY(record, state.lock());
  SystemSampler& system = record->system;
  system.cpu.refresh();
  system.refresh_memory();

  const auto now = std::chrono::steady_clock::now();
  const double interval =
      std::max(std::chrono::duration<double>(now - record->last_snapshot_at).count(), 0.001);
  record->last_snapshot_at = now;
  refresh_interfaces(record->networks);
  refresh_free_space(record->disks);

  json cpu = cpu_object(system);
  json disks = json::array();
  for (const platform::DiskFacts& disk : record->disks) disks.push_back(disk_object(disk));
  json networks = json::array();
  for (const auto& [name, interface] : record->networks)
    networks.push_back(network_row(name,
                                   {interface.current.received, interface.previous_received,
                                    interface.current.transmitted, interface.previous_transmitted},
                                   interval));
  json load = json::array();
  for (double figure : platform::load_figures()) load.push_back(finite_or_null(figure));

  return json{
      {"cpu", std::move(cpu)},
      {"disks", std::move(disks)},
      {"load", std::move(load)},
      {"memory", memory_object(system.memory)},
      {"networks", std::move(networks)},
      {"os", os_object()},
      {"processes", system.processes.entries().size()},
      {"temps", sensor_objects()},
  };
}

}  // namespace kelmo::system_monitor
