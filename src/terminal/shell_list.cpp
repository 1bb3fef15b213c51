#include "src/terminal/shell_list.hpp"

#include <cstdlib>

#include "platform/file_facts.hpp"
#include "text/utf8.hpp"

namespace kelmo::terminal {
namespace {

nlohmann::json shell_entry(std::string_view id, std::string_view name, const std::string& path) {
  return nlohmann::json{{"id", id}, {"name", name}, {"path", path}};
}

}  // namespace

std::string system_root() {
  const char* root = std::getenv("SystemRoot");
  if (root != nullptr && text::is_utf8(root)) return root;
  return std::string(default_system_root);
}

bool path_exists(const std::string& path) {
  return platform::examine(path, platform::Follow::yes).has_value();
}

nlohmann::json list_shells(const std::string& root,
                           const std::function<bool(const std::string&)>& exists) {
  nlohmann::json shells = nlohmann::json::array();

  const std::string windows_powershell =
      root + "\\System32\\WindowsPowerShell\\v1.0\\powershell.exe";
  if (exists(windows_powershell))
    shells.push_back(shell_entry("powershell", "shell-ps", windows_powershell));

  for (const char* pwsh : {"C:\\Program Files\\PowerShell\\7\\pwsh.exe",
                           "C:\\Program Files\\PowerShell\\6\\pwsh.exe"}) {
    if (exists(pwsh)) {
      shells.push_back(shell_entry("pwsh", "shell-ps7", pwsh));
      break;
    }
  }

  shells.push_back(shell_entry("cmd", "shell-cmd", root + "\\System32\\cmd.exe"));

  const std::string wsl = root + "\\System32\\wsl.exe";
  if (exists(wsl)) shells.push_back(shell_entry("wsl", "shell-wsl", wsl));

  const std::string git_bash = "C:\\Program Files\\Git\\bin\\bash.exe";
  if (exists(git_bash)) shells.push_back(shell_entry("gitbash", "shell-gitbash", git_bash));

  return nlohmann::json{{"shells", std::move(shells)}};
}

nlohmann::json list_shells() { return list_shells(system_root(), path_exists); }

}  // namespace kelmo::terminal
