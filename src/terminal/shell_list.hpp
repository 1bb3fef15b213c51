// The shells a Terminal page can offer: Windows PowerShell, PowerShell 7 or
// 6, the command prompt, WSL and Git Bash, each looked for at its one fixed
// place. Nothing is started and nothing kept.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace kelmo::terminal {

inline constexpr std::string_view default_system_root = "C:\\Windows";

// SystemRoot when it is set and valid text, else the default.
std::string system_root();

// Whether something can be examined at `path`, links followed.
bool path_exists(const std::string& path);

// {shells: [{id, name, path}...]} in the fixed order, leaving out the shells
// that are not there; the command prompt is always listed. The paths under
// `root` are plain concatenations.
nlohmann::json list_shells(const std::string& root,
                           const std::function<bool(const std::string&)>& exists);

// The list for this machine.
nlohmann::json list_shells();

}  // namespace kelmo::terminal
