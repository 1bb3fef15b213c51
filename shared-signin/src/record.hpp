// The shared sign-in record: the one small record that the platform's
// desktop apps of a user share through the credential store. Whichever app
// signs the user in writes it; every app reads it to learn whether the user
// is signed in and to renew its own session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo::shared_signin {

struct SharedRecord {
  std::uint8_t v = 1;           // record version; only 1 is valid
  std::string user_id;          // 1 to 64 bytes of A-Z a-z 0-9 _ -
  std::string refresh_token;    // 16 to 4096 bytes accepted by is_token_char
  std::int64_t updated_at = 0;  // Unix milliseconds when the record was made

  bool operator==(const SharedRecord&) const = default;
};

inline constexpr std::uint8_t shared_record_version = 1;
inline constexpr std::size_t user_id_max_bytes = 64;
inline constexpr std::size_t refresh_token_min_bytes = 16;
inline constexpr std::size_t refresh_token_max_bytes = 4096;

bool is_token_char(unsigned char byte);
bool is_valid_user_id(std::string_view user_id);
bool is_valid_refresh_token(std::string_view token);

// A new record stamped with the current time, or nothing when either text
// breaks its rule.
std::optional<SharedRecord> make_shared_record(std::string_view user_id,
                                               std::string_view refresh_token);

// The record's text: compact JSON with the members in field order
// (v, user_id, refresh_token, updated_at). Pure ASCII.
std::string shared_record_to_json(const SharedRecord& record);

// Reads a stored text leniently: members in any order, unknown members
// skipped, `updated_at` optional, and the array form [v, user_id,
// refresh_token(, updated_at)]. Duplicate members, wrong types, fractions
// and trailing data make the text unreadable. Answers only a record that
// also passes the rules above; anything else is no record.
std::optional<SharedRecord> parse_shared_record(std::string_view text);

}  // namespace kelmo::shared_signin
