// The framework's core facilities and the permission manifests that name
// their commands: "core" (the default set of them all) and one manifest per
// facility, "core:app" ... "core:window".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/acl.hpp"

namespace fw {

struct CoreFacility {
  std::string_view name;                      // "app", "event", ...
  std::vector<std::string> commands;          // every command, in byte order
  std::vector<std::string> default_commands;  // the default set, in the order written
};

// The nine facilities, in the order of the core default set.
const std::vector<CoreFacility>& core_facilities();

// Adds "core" and the nine "core:<facility>" manifests to `map`.
void add_core_manifests(AclManifestMap& map);

// "plugin:" + facility + "|" + command.
std::string core_command_name(std::string_view facility, std::string_view command);

}  // namespace fw
