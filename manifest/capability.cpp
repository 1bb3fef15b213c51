#include "manifest/capability.hpp"

#include <cstdio>
#include <cstdlib>

#include "framework/core/core_manifests.hpp"
#include "kelmo/build_settings.hpp"
#include "manifest/permissions.hpp"

namespace kelmo {
namespace {

fw::UrlPattern must_compile(std::string_view text) {
  auto pattern = fw::UrlPattern::compile(text);
  if (!pattern) {
    std::fprintf(stderr, "fatal: %s\n", pattern.error().c_str());
    std::abort();
  }
  return *pattern;
}

std::vector<fw::CommandGrant> the_four_grants() {
  std::vector<fw::Glob> windows;
  for (std::string_view label : granted_window_labels) windows.emplace_back(std::string(label));
  std::vector<fw::CommandGrant> grants;
  grants.push_back({fw::PageContext{true, std::nullopt}, windows, {}, std::nullopt});
  for (std::string_view origin :
       {build::web_app_origin, build::globe_panel_origin, build::platform_subdomain_pattern})
    grants.push_back({fw::PageContext{false, must_compile(origin)}, windows, {}, std::nullopt});
  return grants;
}

// The core default set, expanded through the manifests into command names.
std::vector<std::string> core_default_commands(const fw::AclManifestMap& manifests) {
  std::vector<std::string> commands;
  const fw::PermissionManifest& core = manifests.at("core");
  for (const std::string& set_ref : core.default_set->permissions) {
    // "core:<facility>:default"
    const std::string manifest_name = set_ref.substr(0, set_ref.rfind(':'));
    const std::string facility = manifest_name.substr(manifest_name.find(':') + 1);
    const fw::PermissionManifest& manifest = manifests.at(manifest_name);
    for (const std::string& permission : manifest.default_set->permissions)
      for (const std::string& command : manifest.permissions.at(permission).commands_allowed)
        commands.push_back(fw::core_command_name(facility, command));
  }
  return commands;
}

}  // namespace

std::vector<fw::UrlPattern> local_asset_readers() {
  return {must_compile(build::platform_origin), must_compile(build::platform_subdomain_pattern)};
}

fw::ResolvedCapability build_capability(const fw::AclManifestMap& manifests) {
  fw::ResolvedCapability capability;
  capability.has_app_manifest = true;
  const std::vector<fw::CommandGrant> grants = the_four_grants();
  for (const std::string& command : own_commands()) capability.allowed.emplace(command, grants);
  for (const std::string& command : core_default_commands(manifests))
    capability.allowed.emplace(command, grants);
  return capability;
}

}  // namespace kelmo
