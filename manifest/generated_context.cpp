#include "manifest/generated_context.hpp"

#include "framework/page/page_api.hpp"
#include "manifest/assets/default_window_icon.hpp"
#include "manifest/capability.hpp"
#include "manifest/identity.hpp"
#include "manifest/permissions.hpp"

namespace kelmo {

fw::AppDescription generated_context(std::shared_ptr<const fw::AssetProvider> assets) {
  fw::AppDescription description;
  description.config.product_name = std::string(product_name);
  description.config.version = std::string(app_version);
  description.config.identifier = std::string(app_identifier);
  // No declared windows: the start-up hook makes every window in code.
  description.config.content_security_policy = std::nullopt;
  description.config.global_page_api = true;
  description.config.frontend_dist = "web/assets";
  description.config.package_icons = {"desktop-icons/32x32.png", "desktop-icons/128x128.png",
                                      "desktop-icons/128x128@2x.png", "desktop-icons/icon.png",
                                      "desktop-icons/icon.ico"};
  description.assets = std::move(assets);
  description.default_window_icon = {default_window_icon(), default_window_icon_width,
                                     default_window_icon_height};
  description.page_api_scripts = {fw::page_api_script()};
  description.package.name = std::string(product_name);
  description.package.version = *fw::parse_semver(app_version);
  description.package.authors = std::string(package_authors);
  description.package.description = std::string(package_description);
  description.package.package_name = std::string(package_name);
  description.acl = build_acl_manifests();
  description.capability = build_capability(description.acl);
  description.local_asset_readers = local_asset_readers();
  return description;
}

}  // namespace kelmo
