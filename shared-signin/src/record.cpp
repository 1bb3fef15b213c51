/*
 * Turns the shared record into JSON text and back, turning away whatever breaks the field rules.
 * Reading has two stages: a streaming reader sorts scalars into raw fields by member name or array
 * position, then parse_shared_record checks presence, version, alphabets and lengths.
 * make_shared_record applies the same validators, and the writer relies on them when it puts the
 * texts between quotes unescaped. A refused input gives an empty optional, with no reason
 * attached.
 */
#include "shared-signin/src/record.hpp"

#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "shared-signin/src/folder.hpp"

namespace kelmo::shared_signin {
namespace {

bool is_user_id_char(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '_' || byte == '-';
}

// Answers true for an empty text, so the validators below check the length themselves.
template <class Accept>
bool every_byte(std::string_view text, Accept accept) {
  for (char c : text) {
    if (!accept(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The record's fields as the reader finds them, before the rules are checked.
struct RawRecord {
  std::optional<std::uint64_t> v;
  std::optional<std::string> user_id;
  std::optional<std::string> refresh_token;
  std::optional<std::int64_t> updated_at;
};

// Where a scalar value of the text goes: into one of the four fields, past
// (an unknown member's value), or nowhere (the text is unreadable).
enum class Slot { v, user_id, refresh_token, updated_at, skip, refuse };

// Names are compared exactly: "User_ID" is an unknown member and is skipped, not refused.
Slot slot_named(std::string_view name) {
  if (name == "v") return Slot::v;
  if (name == "user_id") return Slot::user_id;
  if (name == "refresh_token") return Slot::refresh_token;
  if (name == "updated_at") return Slot::updated_at;
  return Slot::skip;
}

// Array elements have no names, so position decides: index 1 is the user_id. Index 4 and above is
// refused, so a five-element array fails at its fifth value.
Slot slot_at(std::size_t index) {
  static constexpr Slot order[] = {Slot::v, Slot::user_id, Slot::refresh_token, Slot::updated_at};
  return index < std::size(order) ? order[index] : Slot::refuse;
}

// A streaming reader, so that duplicate members can be refused (a DOM reader
// would silently keep the last one) and unknown members skipped without
// building them.
class RecordReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  RawRecord record;
  bool is_array = false;
  std::size_t array_length = 0;

  // Each callback answers whether to go on; false ends the parse, and read_raw_record then gives
  // no record.
  bool null() override { return wrong_type(); }
  bool boolean(bool) override { return wrong_type(); }
  bool binary(binary_t&) override { return wrong_type(); }
  bool number_float(number_float_t, const string_t&) override { return wrong_type(); }

  bool number_integer(number_integer_t value) override {
    // Only negative integers arrive here.
    const Slot slot = next_slot();
    // A negative time is accepted, while a negative v makes the text unreadable.
    if (slot == Slot::updated_at) return set_once(record.updated_at, value);
    return slot == Slot::skip;
  }

  bool number_unsigned(number_unsigned_t value) override {
    const Slot slot = next_slot();
    if (slot == Slot::v) return value <= 255 && set_once(record.v, value);
    if (slot == Slot::updated_at) {
      // The parser delivers values up to 2^64 - 1; those above 2^63 - 1 do not fit the signed
      // field, so they are refused before the cast.
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
      }
      return set_once(record.updated_at, static_cast<std::int64_t>(value));
    }
    return slot == Slot::skip;
  }

  bool string(string_t& value) override {
    const Slot slot = next_slot();
    if (slot == Slot::user_id) return set_once(record.user_id, std::move(value));
    if (slot == Slot::refresh_token) return set_once(record.refresh_token, std::move(value));
    return slot == Slot::skip;
  }

  bool start_object(std::size_t) override { return open(false); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    // Members nested in an unknown member's value are ignored, so a user_id in there neither fills
    // the field nor counts as a duplicate.
    if (depth_ > 1) return true;
    // Unknown names are kept in the set too, so repeating one at the top level also makes the text
    // unreadable.
    if (!member_names_.insert(name).second) return false;  // a member given twice
    pending_ = slot_named(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Containers now open: 0 before the record, 1 among its members, 2 or more inside an unknown
  // member's value.
  std::size_t depth_ = 0;
  Slot pending_ = Slot::skip;
  std::set<std::string> member_names_;

  // Must run exactly once per value, because in the array form each call at depth 1 moves
  // array_length on.
  Slot next_slot() {
    if (depth_ > 1) return Slot::skip;     // inside an unknown member's value
    if (depth_ == 0) return Slot::refuse;  // a bare scalar is no record
    return is_array ? slot_at(array_length++) : pending_;
  }

  // These types fit no field and pass only where a value is skipped, so a null updated_at refuses
  // the whole text instead of counting as absent.
  bool wrong_type() { return next_slot() == Slot::skip; }

  bool open(bool array) {
    if (depth_ == 0) {
      is_array = array;
    } else if (depth_ == 1 && next_slot() != Slot::skip) {
      return false;  // a field's value must be a scalar
    }
    ++depth_;
    return true;
  }

  bool close() {
    --depth_;
    return true;
  }

  template <class T, class U>
  static bool set_once(std::optional<T>& slot, U&& value) {
    if (slot) return false;
    slot = std::forward<U>(value);
    return true;
  }
};

std::optional<RawRecord> read_raw_record(std::string_view text) {
  RecordReader reader;
  bool parsed = false;
  try {
    // The last argument makes the parser refuse anything left after the first JSON value.
    parsed = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!parsed) return std::nullopt;
  // Longer arrays already failed while reading, so this catches the short ones, such as [1, "abc"]
  // with length 2.
  if (reader.is_array && reader.array_length != 3 && reader.array_length != 4) {
    return std::nullopt;
  }
  return reader.record;
}

}  // namespace

bool is_token_char(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '+' || byte == '-' || byte == '.' || byte == '/' ||
         byte == '=' || byte == '_' || byte == '~';
}

bool is_valid_user_id(std::string_view user_id) {
  return !user_id.empty() && user_id.size() <= user_id_max_bytes &&
         every_byte(user_id, is_user_id_char);
}

bool is_valid_refresh_token(std::string_view token) {
  return token.size() >= refresh_token_min_bytes && token.size() <= refresh_token_max_bytes &&
         every_byte(token, is_token_char);
}

std::optional<SharedRecord> make_shared_record(std::string_view user_id,
                                               std::string_view refresh_token) {
  if (!is_valid_user_id(user_id) || !is_valid_refresh_token(refresh_token)) return std::nullopt;
  return SharedRecord{shared_record_version, std::string(user_id), std::string(refresh_token),
                      now_ms()};
}

std::string shared_record_to_json(const SharedRecord& record) {
  // Written by hand: the member order is part of the shared form, and the
  // validated alphabets never need escaping.
  std::string text;
  text.reserve(64 + record.user_id.size() + record.refresh_token.size());
  text += "{\"v\":";
  // v is an 8-bit integer: to_string promotes it and yields the digit, whereas appending it
  // directly would add a raw byte.
  text += std::to_string(record.v);
  text += ",\"user_id\":\"";
  text += record.user_id;
  text += "\",\"refresh_token\":\"";
  text += record.refresh_token;
  text += "\",\"updated_at\":";
  text += std::to_string(record.updated_at);
  text += "}";
  return text;
}

std::optional<SharedRecord> parse_shared_record(std::string_view text) {
  const auto raw = read_raw_record(text);
  if (!raw || !raw->v || !raw->user_id || !raw->refresh_token) return std::nullopt;
  if (*raw->v != shared_record_version) return std::nullopt;
  if (!is_valid_user_id(*raw->user_id) || !is_valid_refresh_token(*raw->refresh_token)) {
    return std::nullopt;
  }
  // Without updated_at the time becomes 0, so a three-element array reads the same as one ending
  // in 0.
  return SharedRecord{shared_record_version, *raw->user_id, *raw->refresh_token,
                      raw->updated_at.value_or(0)};
}

}  // namespace kelmo::shared_signin
