#include "src/fendal/installed_programs.hpp"

#include <string>

#include "platform/process.hpp"
#include "src/fendal/unicode_text.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::fendal {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The folder part of a path written by Windows: everything before the last
// separator, a root ("\", "C:\") kept whole; empty for a bare file name.
std::string parent_folder(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos) return {};
  const bool is_root = separator == 0 || (separator == 2 && path[1] == ':');
  return std::string(path.substr(0, is_root ? separator + 1 : separator));
}

bool has_text(const nlohmann::json& entry, const char* key) {
  return entry.contains(key) && entry[key].is_string();
}

}  // namespace

const std::string_view installed_programs_script =
    "[Console]::OutputEncoding=[Text.Encoding]::UTF8; $r=@(); foreach($p in "
    "'HKLM:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*',"
    "'HKLM:\\Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*',"
    "'HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*'){ Get-ItemProperty $p "
    "-ErrorAction SilentlyContinue | Where-Object { ([string]$_.Publisher + ' ' + "
    "[string]$_.PSChildName) -match 'کلمو|kelmo' } | ForEach-Object { $r += "
    "[pscustomobject]@{key=[string]$_.PSChildName;name=[string]$_.DisplayName;version=$(if("
    "[string]$_.KelmoVersion){[string]$_.KelmoVersion}else{[string]$_.DisplayVersion});location=["
    "string]$_.InstallLocation;icon=[string]$_.DisplayIcon} } }; ConvertTo-Json -InputObject "
    "@($r) -Compress";

nlohmann::json fix_installed_entry(nlohmann::json entry) {
  if (!entry.is_object()) return entry;
  if (has_text(entry, "location") && !entry["location"].get<std::string>().empty()) return entry;
  if (!has_text(entry, "icon")) return entry;

  const std::string icon = entry["icon"].get<std::string>();
  std::string_view file = trim_double_quotes(icon);
  file = file.substr(0, file.find(','));
  if (file.empty()) return entry;
  entry["location"] = text::lossy_utf8(parent_folder(file));
  return entry;
}

nlohmann::json parse_installed_programs(std::string_view output) {
  const std::string printed = text::lossy_utf8(output);
  std::string_view rest = printed;
  while (rest.starts_with(byte_order_mark)) rest.remove_prefix(byte_order_mark.size());
  const nlohmann::json parsed =
      nlohmann::json::parse(text::trim_white_space(rest), nullptr, /*allow_exceptions=*/false);

  nlohmann::json rows = nlohmann::json::array();
  if (parsed.is_array()) {
    for (const nlohmann::json& element : parsed) rows.push_back(fix_installed_entry(element));
  } else if (parsed.is_object()) {
    rows.push_back(fix_installed_entry(parsed));
  }
  return rows;
}

nlohmann::json list_installed_programs() {
  auto run = platform::run_capture({"powershell",
                                    {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                     "-Command", std::string(installed_programs_script)}});
  if (!run) return nlohmann::json::array();
  return parse_installed_programs(run->output);
}

}  // namespace kelmo::fendal
