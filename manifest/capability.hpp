// What this build grants: every own command and the framework's core
// default set, each to the same windows and page origins.
#pragma once

#include "framework/core/acl.hpp"

namespace kelmo {

// The window labels that may call commands.
inline constexpr std::string_view granted_window_labels[] = {"main", "kelmo-battle-*", "private-*"};

fw::ResolvedCapability build_capability(const fw::AclManifestMap& manifests);

// The https pages of the platform's domain and of every host below it: they
// may read the program's local assets across origins.
std::vector<fw::UrlPattern> local_asset_readers();

}  // namespace kelmo
