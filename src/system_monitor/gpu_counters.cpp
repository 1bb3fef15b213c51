/*
 * Turns one PowerShell counter report into GPU entries and GPU use per process. Engine and memory
 * rows are first summed into tables under an adapter key cut from the counter names, so that both
 * kinds of row meet at the same adapter. Adapters are then paired by position with the video
 * controllers, and each pair either adds an entry to the caller's list or fills in an NVIDIA entry
 * already there. That list must therefore hold the NVIDIA devices before the merge begins.
 */
#include "src/system_monitor/gpu_counters.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "src/system_monitor/gpu_json.hpp"
#include "src/system_monitor/hidden_capture.hpp"
#include "src/system_monitor/number_text.hpp"
#include "src/system_monitor/program_output.hpp"

namespace kelmo::system_monitor {
namespace {

constexpr double percent_cap = 100;

using EngineTable = std::map<std::string, double>;  // engine type -> percent

struct AdapterMemory {
  double dedicated = 0;
  double shared = 0;
};

// What one counter report says, gathered by adapter key and process id.
struct CounterTables {
  // Kept apart from the maps, which sort by key: pairing with the controllers depends on this
  // order.
  std::vector<std::string> adapter_order;  // by each adapter's first engine row
  std::map<std::string, EngineTable> engine_use;
  std::map<std::uint32_t, EngineTable> process_use;  // summed over adapters, not capped
  std::map<std::string, AdapterMemory> adapter_memory;
};

// The text after the first `marker`, up to the next `marker` if there is
// one; nothing when `name` holds no `marker`.
std::optional<std::string_view> between_markers(std::string_view name, std::string_view marker) {
  const std::size_t start = name.find(marker);
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = name.substr(start + marker.size());
  // Without a second marker, find gives npos and substr keeps the whole rest: "engtype_" in the
  // engine name shown below yields "3D".
  return rest.substr(0, rest.find(marker));
}

// Counter instance names read like pid_1234_luid_0x0_0xA_phys_0_eng_0_engtype_3D
// (engines) and luid_0x0_0xA_phys_0 (adapter memory).
std::string adapter_key(std::string_view name, std::string_view luid_marker) {
  // Both name forms shown above give "0x0_0xA", with "_luid_" for the engine row and "luid_" for
  // the memory row. The number after "_phys" is dropped, so rows that differ only there are added
  // together. A name without the marker gives an empty key.
  const auto luid = between_markers(name, luid_marker);
  if (!luid) return "";
  return std::string(luid->substr(0, luid->find("_phys")));
}

std::string engine_type(std::string_view name) {
  return std::string(between_markers(name, "engtype_").value_or("Other"));
}

std::optional<std::uint32_t> counter_process_id(std::string_view name) {
  constexpr std::string_view prefix = "pid_";
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  // For pid_1234_luid_0x0_0xA the text parsed is "1234".
  return parse_process_id(name.substr(0, name.find('_')));
}

// A counter value: a JSON number, or a number written as text; else 0.
double counter_number(const nlohmann::json& row, std::string_view key) {
  const nlohmann::json value = value_field(row, key);
  if (value.is_string()) return parse_number(value.get<std::string>()).value_or(0);
  return number_field(row, key);
}

void add_engine_row(const nlohmann::json& row, CounterTables& tables) {
  const std::string name = text_field(row, "Name");
  const double utilisation = number_field(row, "UtilizationPercentage");
  const std::string adapter = adapter_key(name, "_luid_");
  // A row without an adapter key is left out altogether, from the process figures as well.
  if (adapter.empty()) return;
  const std::string type = engine_type(name);
  if (std::ranges::find(tables.adapter_order, adapter) == tables.adapter_order.end())
    tables.adapter_order.push_back(adapter);
  double& engine = tables.engine_use[adapter][type];
  // Rows of one engine type on one adapter add up to the cap at most: 70 and then 50 give 100, not
  // 120.
  engine = std::fmin(percent_cap, engine + utilisation);
  // The raw figure is added here, not the capped engine sum, which also contains the use of other
  // processes.
  if (const auto pid = counter_process_id(name)) tables.process_use[*pid][type] += utilisation;
}

void add_memory_row(const nlohmann::json& row, CounterTables& tables) {
  // Indexing creates a zeroed entry on first sight. Rows without a key collect under the empty
  // string, which is never looked up, because adapter_order holds no empty key.
  AdapterMemory& memory = tables.adapter_memory[adapter_key(text_field(row, "Name"), "luid_")];
  memory.dedicated += counter_number(row, "DedicatedUsage");
  memory.shared += counter_number(row, "SharedUsage");
}

CounterTables counter_tables(const nlohmann::json& report) {
  CounterTables tables;
  for (const nlohmann::json& row : json_array_field(report, "e")) add_engine_row(row, tables);
  for (const nlohmann::json& row : json_array_field(report, "m")) add_memory_row(row, tables);
  return tables;
}

// A process's GPU use is its busiest engine type, within 0 to 100.
void set_process_figures(const CounterTables& tables, nlohmann::json& procs) {
  // Engine types are compared, not added: 3D at 30 and a second type at 45 give 45. One type at 80
  // on one adapter and 60 on another has already become 140, and is cut to 100.
  for (const auto& [pid, engines] : tables.process_use) {
    double busiest = 0;
    for (const auto& [type, use] : engines) busiest = std::fmax(busiest, use);
    // Replaces any figure `procs` already holds for this process.
    procs[std::to_string(pid)] = figure(std::fmin(percent_cap, busiest));
  }
}

// The video controllers in report order, the generic display driver left out.
std::vector<nlohmann::json> controllers(const nlohmann::json& report) {
  std::vector<nlohmann::json> kept;
  // The generic driver has to go before pairing, or its row would shift every later controller to
  // the wrong adapter.
  for (nlohmann::json& row : json_array_field(report, "v"))
    if (text_field(row, "Name").find("Basic Render") == std::string::npos)
      kept.push_back(std::move(row));
  return kept;
}

nlohmann::json engines_json(const EngineTable& engines) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [type, use] : engines) object[type] = figure(use);
  return object;
}

nlohmann::json busiest_engine(const EngineTable& engines) {
  // Starts empty rather than at 0, so the first finite figure sets the maximum. Infinite and NaN
  // figures are passed over, and a table with nothing finite gives 0.
  std::optional<double> busiest;
  for (const auto& [type, use] : engines)
    if (std::isfinite(use)) busiest = std::max(busiest.value_or(use), use);
  return figure(busiest.value_or(0));
}

template <class Map>
const typename Map::mapped_type& entry_or_empty(const Map& map, const typename Map::key_type& key) {
  // One shared empty value for each map type, so the returned reference stays valid when the key
  // is missing. A found entry is valid only as long as the map itself.
  static const typename Map::mapped_type empty{};
  const auto found = map.find(key);
  return found == map.end() ? empty : found->second;
}

// Use comes from the counters, while the dedicated total, driver and location come from the
// controller. The temperature is null because the tables gathered here carry none.
nlohmann::json adapter_entry(const std::string& adapter, const std::string& name,
                             const nlohmann::json& controller, const EngineTable& engines,
                             const AdapterMemory& memory, double shared_total) {
  return {
      {"id", adapter},
      {"vendor", "windows"},
      {"name", name},
      {"util", busiest_engine(engines)},
      {"engines", engines_json(engines)},
      {"ded_used", figure(memory.dedicated)},
      {"ded_total", figure(number_field(controller, "AdapterRAM"))},
      {"shared_used", figure(memory.shared)},
      {"shared_total", figure(shared_total)},
      {"temp", nullptr},
      {"driver", value_field(controller, "DriverVersion")},
      {"driver_date", value_field(controller, "DriverDate")},
      {"location", value_field(controller, "PNPDeviceID")},
  };
}

bool is_text(const nlohmann::json& entry, std::string_view key, std::string_view text) {
  const nlohmann::json value = value_field(entry, key);
  // The type is tested first, since get_ref throws when the value is not a string.
  return value.is_string() && value.get_ref<const std::string&>() == text;
}

}  // namespace

void merge_gpu_counter_report(const nlohmann::json& report, std::vector<nlohmann::json>& gpus,
                              nlohmann::json& procs, std::uint64_t total_memory) {
  const CounterTables tables = counter_tables(report);
  set_process_figures(tables, procs);
  const std::vector<nlohmann::json> paired = controllers(report);
  // Half of the machine's memory is reported as the shared total: 16 GiB gives 8 GiB, and an
  // unknown total of 0 gives 0.
  const double shared_total = static_cast<double>(total_memory) * 0.5;
  static const nlohmann::json no_controller = nlohmann::json::object();

  // The i-th adapter pairs with the i-th controller; an adapter whose
  // controller names an NVIDIA device enriches that device's entry.
  for (std::size_t i = 0; i < tables.adapter_order.size(); ++i) {
    const std::string& adapter = tables.adapter_order[i];
    // With more adapters than controllers, the surplus ones pair with an empty object and go by
    // the name "GPU".
    const nlohmann::json& controller = i < paired.size() ? paired[i] : no_controller;
    const std::string name = text_field(controller, "Name", "GPU");
    const EngineTable& engines = entry_or_empty(tables.engine_use, adapter);
    const AdapterMemory& memory = entry_or_empty(tables.adapter_memory, adapter);
    // Entries appended by this loop have the vendor "windows" and cannot satisfy this test, so two
    // adapters of the same name without an NVIDIA entry get one entry each.
    const bool names_nvidia_device = std::ranges::any_of(gpus, [&](const nlohmann::json& gpu) {
      return is_text(gpu, "name", name) && is_text(gpu, "vendor", "nvidia");
    });
    if (names_nvidia_device) {
      nlohmann::json& device = *std::ranges::find_if(
          gpus, [&](const nlohmann::json& gpu) { return is_text(gpu, "name", name); });
      // Only these three fields are written; whatever else the entry holds stays as it was.
      device["engines"] = engines_json(engines);
      device["shared_used"] = figure(memory.shared);
      device["shared_total"] = figure(shared_total);
    } else {
      gpus.push_back(adapter_entry(adapter, name, controller, engines, memory, shared_total));
    }
  }
}

void query_gpus(std::vector<nlohmann::json>& gpus, nlohmann::json& procs,
                std::uint64_t total_memory, std::stop_token stop) {
  // Output that does not parse is replaced by an empty object, so the merge runs in that case too.
  const nlohmann::json report =
      parse_program_json(run_hidden_capture("powershell",
                                            {"-NoProfile", "-NonInteractive", "-Command",
                                             std::string(gpu_counter_script)},
                                            std::move(stop)))
          .value_or(nlohmann::json::object());
  merge_gpu_counter_report(report, gpus, procs, total_memory);
}

}  // namespace kelmo::system_monitor
