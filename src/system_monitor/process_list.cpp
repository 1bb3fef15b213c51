#include "src/system_monitor/process_list.hpp"

#include <filesystem>
#include <string>

#include "src/system_monitor/json_figures.hpp"
#include "text/utf8.hpp"

namespace kelmo::system_monitor {
namespace {

using nlohmann::json;

// The system cuts process names short; a long one is shown by its
// executable's file name when that is what it was cut from.
std::string display_name(const platform::ProcessFacts& facts) {
  if (facts.name.size() >= 15 && facts.executable) {
    const std::string file = std::filesystem::path(*facts.executable).filename().string();
    if (!file.empty()) {
      std::string file_text = text::lossy_utf8(std::string_view(file));
      if (file_text.starts_with(facts.name)) return file_text;
    }
  }
  return text::lossy_utf8(std::string_view(facts.name));
}

const char* status_word(platform::ProcessStatus status) {
  using platform::ProcessStatus;
  switch (status) {
    case ProcessStatus::idle:
    case ProcessStatus::sleep:
      return "sleeping";
    case ProcessStatus::run:
      return "running";
    case ProcessStatus::stop:
      return "stopped";
    case ProcessStatus::zombie:
      return "zombie";
    case ProcessStatus::dead:
      return "dead";
    default:
      return "other";
  }
}

json owner_name(const platform::ProcessFacts& facts,
                const std::vector<platform::AccountName>& users) {
  if (!facts.owner) return nullptr;
  for (const platform::AccountName& user : users)
    if (user.id == *facts.owner) return text::lossy_utf8(std::string_view(user.name));
  return nullptr;
}

std::string joined_arguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    if (at > 0) joined += ' ';
    joined += arguments[at];
  }
  return text::lossy_utf8(std::move(joined));
}

std::uint64_t growth(std::uint64_t previous, std::uint64_t current) {
  return current >= previous ? current - previous : 0;
}

}  // namespace

json process_row(const ProcessEntry& entry, const std::vector<platform::AccountName>& users,
                 double cpu_divisor) {
  const platform::ProcessFacts& facts = entry.facts;
  const float cpu = static_cast<float>(entry.cpu_usage / cpu_divisor);
  return {
      {"cmd", joined_arguments(facts.arguments)},
      {"cpu", finite_or_null(cpu)},
      {"exe", facts.executable ? json(text::lossy_utf8(std::string_view(*facts.executable)))
                               : json(nullptr)},
      {"mem", facts.memory},
      {"name", display_name(facts)},
      {"pid", facts.pid},
      {"ppid", facts.ppid ? json(*facts.ppid) : json(nullptr)},
      {"read", growth(entry.previous_read_bytes, facts.read_bytes)},
      {"run", entry.run_seconds},
      {"start", facts.start_time},
      {"status", status_word(facts.status)},
      {"user", owner_name(facts, users)},
      {"vmem", facts.virtual_memory},
      {"written", growth(entry.previous_written_bytes, facts.written_bytes)},
  };
}

fw::Result<json> process_list(SamplerState& state, std::uint32_t self) {
  FW_TRY(record, state.lock());
  SystemSampler& system = record->system;
  system.processes.refresh(ProcessTable::Depth::incremental);
  const std::vector<platform::AccountName> users = platform::list_accounts();
  const std::size_t logical = system.cpu.cpus().size();
  const double divisor = logical == 0 ? 1.0 : static_cast<double>(logical);
  json rows = json::array();
  for (const auto& [pid, entry] : system.processes.entries())
    rows.push_back(process_row(entry, users, divisor));
  return json{{"processes", std::move(rows)}, {"self", self}};
}

}  // namespace kelmo::system_monitor
