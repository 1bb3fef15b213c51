// Access control: the permission manifests that name every command a
// capability may grant, the resolved capability that says which windows and
// page origins may call which command, and the admission of one call.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/glob.hpp"
#include "framework/core/url_pattern.hpp"

namespace fw {

struct PermissionEntry {
  std::string identifier;
  std::vector<std::string> commands_allowed;
  std::vector<std::string> commands_denied;
  std::optional<std::string> description;
  std::optional<std::vector<nlohmann::json>> scope_allowed;
  std::optional<std::vector<nlohmann::json>> scope_denied;
  std::optional<std::vector<std::string>> platforms;
  std::optional<std::uint64_t> version;
};

struct PermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;  // in the order written
};

struct PermissionManifest {
  std::optional<PermissionSet> default_set;
  std::map<std::string, PermissionEntry> permissions;
  std::map<std::string, PermissionSet> sets;
  std::optional<nlohmann::json> global_scope_schema;
};

using AclManifestMap = std::map<std::string, PermissionManifest>;

// "allow-" or "deny-" + the command name with every "_" turned into "-".
std::string permission_identifier(std::string_view prefix, std::string_view command);

// Inserts the allow and deny permissions of each command (byte order comes
// from the map).
void add_command_permissions(PermissionManifest& manifest,
                             const std::vector<std::string>& commands);

struct PageContext {
  bool local = false;
  std::optional<UrlPattern> pattern;  // for a remote context
};

struct CommandGrant {
  PageContext context;
  std::vector<Glob> window_labels;
  std::vector<Glob> webview_labels;
  std::optional<std::string> scope;
};

struct ResolvedCapability {
  std::map<std::string, std::vector<CommandGrant>> allowed;
  std::map<std::string, std::vector<CommandGrant>> denied;
  std::map<std::string, nlohmann::json> command_scopes;
  std::map<std::string, nlohmann::json> global_scopes;
  bool has_app_manifest = false;
};

struct Caller {
  std::string_view command;
  std::string_view window_label;
  std::string_view webview_label;
  std::string_view page_url;
};

// Core commands are called as "plugin:" + facility + "|" + command.
inline constexpr std::string_view core_command_prefix = "plugin:";

bool admits(const ResolvedCapability& capability, const Caller& caller);

// The refusal text of admission.
std::string not_allowed_text(std::string_view command);

}  // namespace fw
