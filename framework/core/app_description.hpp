// The one record the framework needs to build an application: identity and
// configuration, package information, the default window icon, the assets,
// the page API scripts and the access-control data. Fixed at build time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/acl.hpp"
#include "framework/core/window.hpp"

namespace fw {

class AssetProvider;

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowOptions> windows;  // windows the framework opens by itself
  std::optional<std::string> content_security_policy;
  bool global_page_api = false;
  std::string frontend_dist;
  std::vector<std::string> package_icons;
};

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;
  std::string build_metadata;
  bool operator==(const SemVer&) const = default;
};

std::optional<SemVer> parse_semver(std::string_view text);

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string package_name;
};

// RGBA rows top to bottom, alpha not premultiplied; refers to constant data.
struct Icon {
  std::span<const std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct AppDescription {
  AppConfig config;
  std::shared_ptr<const AssetProvider> assets;
  Icon default_window_icon;
  PackageInfo package;
  AclManifestMap acl;
  ResolvedCapability capability;
  // Page origins besides the program's own that may read local assets
  // across origins.
  std::vector<UrlPattern> local_asset_readers;
  std::vector<std::string_view> page_api_scripts;
};

// The framework's own version, answered to pages that ask for it.
inline constexpr std::string_view framework_version = "1.0.0";

}  // namespace fw
