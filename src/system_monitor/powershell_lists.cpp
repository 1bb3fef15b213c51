/*
 * Runs fixed PowerShell scripts and wraps what they print in one-key objects for the page.
 * Services and start-up entries pass through as parsed, while window owners are first reduced to a
 * list of ids. No stop token is handed on, so each call waits until its PowerShell ends.
 */
#include "src/system_monitor/powershell_lists.hpp"

#include <string>

#include "src/system_monitor/hidden_capture.hpp"
#include "src/system_monitor/program_output.hpp"

namespace kelmo::system_monitor {
namespace {

// What one PowerShell run printed, or [] when it printed no JSON.
nlohmann::json powershell_json(std::vector<std::string> args) {
  return parse_program_json(run_hidden_capture("powershell", std::move(args)))
      .value_or(nlohmann::json::array());
}

nlohmann::json list_of(std::string_view key, std::string_view script) {
  return {{key, powershell_json({"-NoProfile", "-Command", std::string(script)})}};
}

std::optional<std::uint32_t> as_pid(const nlohmann::json& value) {
  // The unsigned test comes first, as a value above the signed 64-bit range would turn negative in
  // the second. The cast keeps the low 32 bits: 4294967300 becomes 4.
  if (value.is_number_unsigned()) return static_cast<std::uint32_t>(value.get<std::uint64_t>());
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint32_t>(value.get<std::int64_t>());
  return std::nullopt;
}

}  // namespace

nlohmann::json services_list() { return list_of("services", services_script); }

nlohmann::json startup_list() { return list_of("startup", startup_script); }

nlohmann::json app_windows_list() {
  const nlohmann::json value = powershell_json(
      {"-NoProfile", "-NonInteractive", "-Command", std::string(app_windows_script)});
  return {{"pids", app_window_pids(value)}};
}

std::vector<std::uint32_t> app_window_pids(const nlohmann::json& value) {
  std::vector<std::uint32_t> pids;
  if (value.is_array()) {
    for (const nlohmann::json& element : value)
      if (auto pid = as_pid(element)) pids.push_back(*pid);
  } else if (value.is_number()) {
    // PowerShell prints a single id as a bare number. Here -3 or 2.5 gives [0], whereas inside an
    // array it is left out.
    pids.push_back(as_pid(value).value_or(0));
  }
  return pids;
}

}  // namespace kelmo::system_monitor
