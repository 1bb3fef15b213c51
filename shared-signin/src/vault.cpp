/*
 * Stores, clears and loads the shared record's entry in the platform's secret store. Each of these
 * operations first passes its names through open_entry, which checks their sizes and yields the
 * key, so oversized names never reach the store. Failures come back as text.
 */
#include "shared-signin/src/vault.hpp"

#include "kelmo/build_settings.hpp"
#include "platform/secret_store.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::shared_signin {
namespace {

std::expected<platform::SecretKey, std::string> open_entry(const VaultEntryNames& names) {
  const std::size_t target_bytes = vault_target_name(names).size();
  if (names.user.size() > vault_user_max_bytes) {
    return std::unexpected(std::string("credential store: the user name is too long"));
  }
  // The limit covers the joined name, so a long user name leaves less room for the service.
  if (target_bytes == 0 || target_bytes > vault_target_max_bytes) {
    return std::unexpected(std::string("credential store: the target name is too long"));
  }
  return platform::SecretKey{names.service, names.user};
}

// The size of the text in UTF-16, the form the home platform stores.
std::size_t utf16_bytes(std::string_view utf8) {
  std::size_t units = 0;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // The bytes F0 9F 98 80 count two units at the lead byte and none for the other three, so 4
    // bytes of UTF-16.
    if ((byte & 0xC0) != 0x80) ++units;  // a lead byte starts a code point
    if ((byte & 0xF8) == 0xF0) ++units;  // four-byte sequences need a surrogate pair
  }
  return units * 2;
}

}  // namespace

VaultEntryNames vault_entry_names() {
  return VaultEntryNames{std::string(kelmo::build::vault_service), std::string(vault_user)};
}

std::string vault_target_name(const VaultEntryNames& names) {
  return names.user + "." + names.service;
}

std::expected<void, std::string> vault_store(const VaultEntryNames& names, std::string_view text) {
  auto key = open_entry(names);
  if (!key) return std::unexpected(std::move(key).error());
  if (!kelmo::text::is_utf8(text)) {
    return std::unexpected(std::string("credential store: the secret is not text"));
  }
  // The count is right only for valid UTF-8, hence the check above. ASCII takes two bytes a
  // character here, so 1280 characters fit and 1281 are refused.
  if (utf16_bytes(text) > vault_secret_max_utf16_bytes) {
    return std::unexpected(std::string("credential store: the secret is too long"));
  }
  return platform::secret_store(*key, vault_target_name(names), text);
}

std::expected<void, std::string> vault_clear(const VaultEntryNames& names) {
  auto key = open_entry(names);
  if (!key) return std::unexpected(std::move(key).error());
  return platform::secret_clear(*key);
}

std::expected<std::optional<SharedRecord>, std::string> load_shared_record(
    const VaultEntryNames& names) {
  auto key = open_entry(names);
  if (!key) return std::unexpected(std::move(key).error());
  auto secret = platform::secret_lookup(*key);
  if (!secret) return std::unexpected(std::move(secret).error());
  // The lookup worked but found no entry: a success holding an empty optional, not an error.
  if (!*secret) return std::optional<SharedRecord>();
  // A secret that is not text is a store failure, not a missing record.
  if (!kelmo::text::is_utf8(**secret)) {
    return std::unexpected(std::string("credential store: the secret is not text"));
  }
  // Text that is no valid record also gives an empty optional, so callers cannot tell it from a
  // missing entry.
  return parse_shared_record(**secret);
}

}  // namespace kelmo::shared_signin
