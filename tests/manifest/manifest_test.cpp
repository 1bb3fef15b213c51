#include <gtest/gtest.h>

#include <numeric>

#include "framework/core/core_manifests.hpp"
#include "framework/core/local_scheme.hpp"
#include "kelmo/build_settings.hpp"
#include "manifest/generated_context.hpp"
#include "manifest/identity.hpp"
#include "manifest/permissions.hpp"
#include "tests/support/app_build.hpp"

namespace kelmo {
namespace {

std::size_t permission_count(const fw::AclManifestMap& map) {
  return std::accumulate(
      map.begin(), map.end(), std::size_t{0},
      [](std::size_t n, const auto& entry) { return n + entry.second.permissions.size(); });
}

TEST(Manifest, local_assets_are_read_across_origins_by_https_pages_of_the_platform_domain_only) {
  const std::vector<fw::UrlPattern> readers = generated_context(nullptr).local_asset_readers;
  const std::string domain(build::platform_domain);
  struct Case {
    std::string origin;
    bool reads;
  };
  const Case cases[] = {
      {"app://localhost", true},
      {"https://" + domain, true},
      {"https://app." + domain, true},
      {"https://a.b." + domain, true},
      {"http://app." + domain, false},
      {"https://app." + domain + ":8443", false},
      {"https://" + domain + ".evil.com", false},
      {"https://evil" + domain, false},
      {"null", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fw::may_read_local_assets(c.origin, readers), c.reads) << c.origin;
}

TEST(Manifest, own_manifest_holds_an_allow_and_a_deny_per_command_in_byte_order) {
  const fw::AclManifestMap map = build_acl_manifests();
  const fw::PermissionManifest& own = map.at("__app-acl__");
  EXPECT_EQ(own_commands().size(), 56u);
  EXPECT_EQ(own.permissions.size(), 112u);
  EXPECT_EQ(own.permissions.begin()->first, "allow-fm-copy");
  EXPECT_EQ(own.permissions.rbegin()->first, "deny-tts-stop");
  EXPECT_FALSE(own.default_set);
  EXPECT_TRUE(own.sets.empty());
  EXPECT_FALSE(own.global_scope_schema);
  for (const auto& [id, entry] : own.permissions) {
    EXPECT_EQ(entry.identifier, id);
    EXPECT_FALSE(entry.description) << id;
    EXPECT_EQ(entry.commands_allowed.size() + entry.commands_denied.size(), 1u) << id;
  }
}

TEST(Manifest, multi_part_names_turn_every_underscore_into_a_hyphen) {
  const fw::AclManifestMap map = build_acl_manifests();
  const fw::PermissionManifest& own = map.at("__app-acl__");
  const auto& allow = own.permissions.at("allow-kelmo-rd-new-password");
  EXPECT_EQ(allow.commands_allowed, (std::vector<std::string>{"kelmo_rd_new_password"}));
  EXPECT_TRUE(allow.commands_denied.empty());
  const auto& deny = own.permissions.at("deny-kelmo-signin-forget-here");
  EXPECT_EQ(deny.commands_denied, (std::vector<std::string>{"kelmo_signin_forget_here"}));
  EXPECT_TRUE(deny.commands_allowed.empty());
}

TEST(Manifest, eleven_manifests_with_the_core_counts_and_438_permissions_in_all) {
  const fw::AclManifestMap map = build_acl_manifests();
  EXPECT_EQ(map.size(), 11u);
  EXPECT_EQ(map.begin()->first, "__app-acl__");
  EXPECT_EQ(permission_count(map), 438u);
  const std::pair<const char*, std::pair<std::size_t, std::size_t>> counts[] = {
      {"core:app", {15, 8}},   {"core:event", {4, 4}},    {"core:image", {5, 5}},
      {"core:menu", {22, 22}}, {"core:path", {8, 8}},     {"core:resources", {1, 1}},
      {"core:tray", {12, 12}}, {"core:webview", {18, 4}}, {"core:window", {78, 28}},
  };
  for (const auto& [name, expected] : counts) {
    const fw::PermissionManifest& manifest = map.at(name);
    EXPECT_EQ(manifest.permissions.size(), 2 * expected.first) << name;
    ASSERT_TRUE(manifest.default_set) << name;
    EXPECT_EQ(manifest.default_set->permissions.size(), expected.second) << name;
  }
  EXPECT_EQ(map.at("core").default_set->permissions,
            (std::vector<std::string>{
                "core:path:default", "core:event:default", "core:window:default",
                "core:webview:default", "core:app:default", "core:image:default",
                "core:resources:default", "core:menu:default", "core:tray:default"}));
}

TEST(Capability, grants_the_own_commands_and_the_core_default_set_with_four_grants_each) {
  const fw::AppDescription description = generated_context(nullptr);
  const auto& allowed = description.capability.allowed;
  EXPECT_EQ(allowed.size(), 148u);
  EXPECT_TRUE(description.capability.denied.empty());
  EXPECT_TRUE(description.capability.has_app_manifest);
  for (const auto& [command, grants] : allowed) {
    ASSERT_EQ(grants.size(), 4u) << command;
    EXPECT_TRUE(grants[0].context.local);
    EXPECT_EQ(grants[1].context.pattern->text(), "https://app.kelmo.io");
    EXPECT_EQ(grants[2].context.pattern->text(), "https://globepanel.kelmo.io");
    EXPECT_EQ(grants[3].context.pattern->text(), "https://*.kelmo.io");
    ASSERT_EQ(grants[0].window_labels.size(), 3u);
    EXPECT_EQ(grants[0].window_labels[1].text(), "kelmo-battle-*");
    EXPECT_TRUE(grants[0].webview_labels.empty());
  }
  EXPECT_TRUE(allowed.contains("plugin:window|internal_toggle_maximize"));
  EXPECT_TRUE(allowed.contains("lumo_devtools"));
  EXPECT_FALSE(allowed.contains("plugin:window|set_size"));
  EXPECT_FALSE(allowed.contains("plugin:app|default_window_icon"));
}

TEST(Identity, texts_have_their_exact_lengths) {
  EXPECT_EQ(app_identifier.size(), 29u);
  EXPECT_EQ(product_name.size(), 18u);
  EXPECT_EQ(package_description.size(), 41u);
  const fw::AppDescription description = generated_context(nullptr);
  EXPECT_EQ(description.package.version, (fw::SemVer{1, 0, 0, "", ""}));
  EXPECT_TRUE(description.config.windows.empty());
  EXPECT_FALSE(description.config.content_security_policy);
  EXPECT_TRUE(description.config.global_page_api);
  ASSERT_EQ(description.page_api_scripts.size(), 1u);
  EXPECT_NE(description.page_api_scripts[0].find("__SHELL__"), std::string_view::npos);
  EXPECT_EQ(description.default_window_icon.rgba.size(), 1024u);
  EXPECT_EQ(description.default_window_icon.width, 16u);
}

TEST(BuildSettings, lengths_match_what_the_capability_and_sign_in_expect) {
  // 61 bytes in the File Manager build; the app's name is the one part
  // that differs between builds.
  EXPECT_EQ(build::panel_url.size(),
            61u - std::string_view("file-manager").size() + testing::built_app().size());
  EXPECT_EQ(build::web_app_origin.size(), 20u);
  EXPECT_EQ(build::globe_panel_origin.size(), 27u);
  EXPECT_EQ(build::platform_subdomain_pattern.size(), 18u);
  EXPECT_EQ(build::vault_service.size(), 23u);
}

}  // namespace
}  // namespace kelmo
