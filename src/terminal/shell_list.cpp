#include "src/terminal/shell_list.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/file_facts.hpp"
#include "platform/login_shell.hpp"
#include "text/unicode.hpp"

namespace kelmo::terminal {
namespace {

std::string file_name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// What makes two paths one shell: the same file name, and the same file.
struct ShellIdentity {
  std::string file_name;
  std::optional<platform::FileIdentity> file;
  friend bool operator==(const ShellIdentity&, const ShellIdentity&) = default;
};

ShellIdentity identity_of(const std::string& path) {
  auto facts = platform::examine(path, platform::Follow::yes);
  return {file_name_of(path),
          facts ? std::optional(facts->identity) : std::optional<platform::FileIdentity>()};
}

nlohmann::json shell_entry(const std::string& path) {
  const std::string id = file_name_of(path);
  return nlohmann::json{{"id", id}, {"name", "shell-" + id}, {"path", path}};
}

}  // namespace

bool path_exists(const std::string& path) {
  return platform::examine(path, platform::Follow::yes).has_value();
}

std::vector<std::string> listed_shells(const std::string& shells_file) {
  std::vector<std::string> paths;
  std::ifstream file(shells_file);
  for (std::string line; std::getline(file, line);) {
    const std::string_view path = text::trim_white_space(line);
    if (!path.empty() && !path.starts_with('#')) paths.emplace_back(path);
  }
  return paths;
}

nlohmann::json list_shells(const std::string& login, const std::vector<std::string>& listed) {
  nlohmann::json shells = nlohmann::json::array({shell_entry(login)});
  std::vector<ShellIdentity> seen{identity_of(login)};
  for (const std::string& path : listed) {
    if (!path_exists(path)) continue;
    ShellIdentity identity = identity_of(path);
    if (std::find(seen.begin(), seen.end(), identity) != seen.end()) continue;
    shells.push_back(shell_entry(path));
    seen.push_back(std::move(identity));
  }
  return nlohmann::json{{"shells", std::move(shells)}};
}

nlohmann::json list_shells() {
  return list_shells(platform::login_shell(), listed_shells(std::string(system_shells_file)));
}

}  // namespace kelmo::terminal
