/*
 * Decides whether a page may run a command, and names the allow and deny permissions made for each
 * command. Admission parses the caller's address once, then checks denials, the exemption for
 * applications without a manifest, and grants, in that order. Denials and grants share one
 * matching routine, which looks at window labels only for grants.
 */
#include "framework/core/acl.hpp"

#include <algorithm>

#include "framework/core/window.hpp"

namespace fw {
namespace {

// The calling page as admission sees it: parsed once, local or not.
struct Page {
  std::optional<Url> url;
  bool local = false;
};

// A local context matches only local pages and a pattern only remote ones, so a broad pattern
// never covers a local page. An address that did not parse matches neither.
bool context_matches(const PageContext& context, const Page& page) {
  if (context.local) return page.local;
  return !page.local && page.url && context.pattern && context.pattern->matches(*page.url);
}

// One match in either list is enough; a grant with both lists empty matches no caller.
bool labels_match(const CommandGrant& grant, const Caller& caller) {
  auto any = [](const std::vector<Glob>& globs, std::string_view label) {
    return std::any_of(globs.begin(), globs.end(), [&](const Glob& g) { return g.matches(label); });
  };
  return any(grant.webview_labels, caller.webview_label) ||
         any(grant.window_labels, caller.window_label);
}

bool some_grant_matches(const std::map<std::string, std::vector<CommandGrant>>& grants,
                        const Caller& caller, const Page& page, bool check_labels) {
  auto it = grants.find(std::string(caller.command));
  if (it == grants.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const CommandGrant& grant) {
    return context_matches(grant.context, page) && (!check_labels || labels_match(grant, caller));
  });
}

}  // namespace

std::string permission_identifier(std::string_view prefix, std::string_view command) {
  std::string id(prefix);
  // Turns "allow-" and "fm_list" into "allow-fm-list".
  for (char c : command) id.push_back(c == '_' ? '-' : c);
  return id;
}

void add_command_permissions(PermissionManifest& manifest,
                             const std::vector<std::string>& commands) {
  for (const std::string& command : commands) {
    PermissionEntry allow;
    allow.identifier = permission_identifier("allow-", command);
    allow.commands_allowed = {command};
    // An entry already stored under this identifier is kept, since emplace does not replace it.
    manifest.permissions.emplace(allow.identifier, std::move(allow));
  }
  for (const std::string& command : commands) {
    PermissionEntry deny;
    deny.identifier = permission_identifier("deny-", command);
    deny.commands_denied = {command};
    manifest.permissions.emplace(deny.identifier, std::move(deny));
  }
}

bool admits(const ResolvedCapability& capability, const Caller& caller) {
  Page page{parse_url(caller.page_url)};
  page.local = page.url && is_local_url(*page.url);
  // A denial wins as soon as its page context matches, whoever calls.
  if (some_grant_matches(capability.denied, caller, page, false)) return false;
  // Without a manifest of its own, an application's commands need no grant;
  // the framework's core commands always do.
  if (!capability.has_app_manifest && !caller.command.starts_with(core_command_prefix)) return true;
  // A command with no entry among the grants is refused here.
  return some_grant_matches(capability.allowed, caller, page, true);
}

std::string not_allowed_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

}  // namespace fw
