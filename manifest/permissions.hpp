// The application's own commands and its permission manifest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/acl.hpp"

namespace kelmo {

inline constexpr std::string_view app_manifest_name = "__app-acl__";

// The 56 own commands, in byte order.
const std::vector<std::string>& own_commands();

// The eleven manifests: `__app-acl__` and the framework's core manifests.
fw::AclManifestMap build_acl_manifests();

}  // namespace kelmo
