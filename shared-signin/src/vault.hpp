// The credential-store entry of the shared record. Its form is shared with
// the platform's other desktop apps: an item found by the attributes
// "service" and "username", labelled user + "." + service, whose secret is
// the record's text.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "shared-signin/src/record.hpp"

namespace kelmo::shared_signin {

struct VaultEntryNames {
  std::string service;
  std::string user;
};

inline constexpr std::string_view vault_user = "shared";

// Limits of the home platform's credential store, kept everywhere so that an
// entry one build can store is one every build can store.
inline constexpr std::size_t vault_user_max_bytes = 513;
inline constexpr std::size_t vault_target_max_bytes = 32767;
inline constexpr std::size_t vault_secret_max_utf16_bytes = 2560;

// The build's service name with the user "shared".
VaultEntryNames vault_entry_names();

// user + "." + service: the entry's name in the store.
std::string vault_target_name(const VaultEntryNames& names);

// Stores the text as the entry's secret, creating or replacing the entry.
std::expected<void, std::string> vault_store(const VaultEntryNames& names, std::string_view text);

// Deletes the entry; a missing entry counts as success.
std::expected<void, std::string> vault_clear(const VaultEntryNames& names);

// The stored record, or nothing when there is no entry or its secret is no
// valid record. A store that cannot be read answers its failure text.
std::expected<std::optional<SharedRecord>, std::string> load_shared_record(
    const VaultEntryNames& names);

}  // namespace kelmo::shared_signin
