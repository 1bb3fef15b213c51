// The user's credential store, reduced to what the platform's desktop apps
// share through it: one secret per (service, user) pair, found by exactly
// those two attributes, so that every app of the platform reads and writes
// the same item whatever client library it uses.
//
// On this machine the store is the Secret Service (libsecret); the Windows
// build keeps its secrets in the Credential Manager. Secrets pass through
// here as opaque bytes and are never logged.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct SecretKey {
  std::string service;
  std::string user;
};

// The stored secret, or nothing when no item matches. A store that cannot be
// reached, or an item whose secret cannot be read, answers the store's text.
std::expected<std::optional<std::string>, std::string> secret_lookup(const SecretKey& key);

// Creates the item, or replaces the secret of the one already there. The
// label names the item in the store's own user interface.
std::expected<void, std::string> secret_store(const SecretKey& key, std::string_view label,
                                              std::string_view secret);

// Deletes every item of the key; no item at all also counts as done.
std::expected<void, std::string> secret_clear(const SecretKey& key);

}  // namespace platform
