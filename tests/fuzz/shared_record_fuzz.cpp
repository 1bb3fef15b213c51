// The shared sign-in record that any program of the user can write: read
// without harm whatever the text, against a reading of its rules over the
// parsed document, and every record read writes back to a text that reads
// as the same record.
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "shared-signin/src/record.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using nlohmann::json;

bool is_user_id_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool is_token_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("+-./=_~").find(c) != std::string_view::npos;
}

template <class Accept>
bool every(const std::string& text, Accept accept) {
  return std::all_of(text.begin(), text.end(), accept);
}

// Members in any order, unknown ones of any kind skipped; or the array
// [v, user_id, refresh_token(, updated_at)]. v an unsigned integer,
// user_id and refresh_token texts, updated_at an integer that fits 64
// signed bits. Then v is 1, user_id 1 to 64 letters, digits, "_" or "-",
// and refresh_token 16 to 4096 token characters.
std::optional<kelmo::shared_signin::SharedRecord> reference(std::string_view text) {
  // A duplicate member is refused: the parsed document would keep one.
  bool duplicate = false;
  std::set<std::string> names;
  const json document = json::parse(
      text,
      [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1 &&
            !names.insert(parsed.get<std::string>()).second)
          duplicate = true;
        return true;
      },
      false);
  if (document.is_discarded() || duplicate) return std::nullopt;
  json v, user_id, token, updated_at;
  if (document.is_array()) {
    if (document.size() != 3 && document.size() != 4) return std::nullopt;
    v = document[0];
    user_id = document[1];
    token = document[2];
    if (document.size() == 4) updated_at = document[3];
    if (updated_at.is_null() && document.size() == 4) return std::nullopt;
  } else if (document.is_object()) {
    if (!document.contains("v") || !document.contains("user_id") ||
        !document.contains("refresh_token"))
      return std::nullopt;
    v = document["v"];
    user_id = document["user_id"];
    token = document["refresh_token"];
    if (document.contains("updated_at")) {
      updated_at = document["updated_at"];
      if (updated_at.is_null()) return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  if (!v.is_number_unsigned() || !user_id.is_string() || !token.is_string()) return std::nullopt;
  std::int64_t stamp = 0;
  if (!updated_at.is_null()) {
    if (updated_at.is_number_unsigned()) {
      if (updated_at.get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    } else if (!updated_at.is_number_integer()) {
      return std::nullopt;
    }
    stamp = updated_at.get<std::int64_t>();
  }
  const std::string id = user_id.get<std::string>();
  const std::string refresh = token.get<std::string>();
  if (v.get<std::uint64_t>() != 1 || id.empty() || id.size() > 64 || !every(id, is_user_id_char) ||
      refresh.size() < 16 || refresh.size() > 4096 || !every(refresh, is_token_char))
    return std::nullopt;
  return kelmo::shared_signin::SharedRecord{1, id, refresh, stamp};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = kelmo::fuzz::as_text(data, size);
  const auto record = kelmo::shared_signin::parse_shared_record(text);
  const std::string report = kelmo::fuzz::shown(text);
  FUZZ_CHECK(record == reference(text), report);
  if (record) {
    const std::string written = kelmo::shared_signin::shared_record_to_json(*record);
    FUZZ_CHECK(kelmo::shared_signin::parse_shared_record(written) == record,
               report + " wrote " + written);
  }
  return 0;
}
