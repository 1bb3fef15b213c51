// What this build grants: every own command and the framework's core
// default set, each to the same windows and page origins.
#pragma once

#include "framework/core/acl.hpp"

namespace kelmo {

// The window labels that may call commands.
inline constexpr std::string_view granted_window_labels[] = {"main", "kelmo-battle-*", "private-*"};

fw::ResolvedCapability build_capability(const fw::AclManifestMap& manifests);

}  // namespace kelmo
