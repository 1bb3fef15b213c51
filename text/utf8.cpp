#include "text/utf8.hpp"

namespace kelmo::text {
namespace {

// `bytes` from `at` on, the faults replaced, appended to `out`.
void append_lossy(std::string& out, std::string_view bytes, std::size_t at) {
  while (at < bytes.size()) {
    const Utf8Sequence sequence = utf8_sequence_at(bytes, at);
    if (sequence.form == Utf8Form::character) {
      out.append(bytes.substr(at, sequence.length));
    } else {
      out.append(replacement_character);
    }
    at += sequence.length;
  }
}

}  // namespace

Utf8Sequence utf8_sequence_at(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {Utf8Form::character, 1};
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return {Utf8Form::ill_formed, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i == bytes.size()) return {Utf8Form::cut_off, i};
    if (byte(at + i) < low || byte(at + i) > high) return {Utf8Form::ill_formed, i};
    low = 0x80;
    high = 0xBF;
  }
  return {Utf8Form::character, length};
}

std::size_t utf8_character_length(std::string_view bytes, std::size_t at) {
  const Utf8Sequence sequence = utf8_sequence_at(bytes, at);
  return sequence.form == Utf8Form::character ? sequence.length : 0;
}

std::size_t valid_utf8_prefix(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // ASCII runs are the common case.
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = utf8_character_length(bytes, at);
    if (length == 0) break;
    at += length;
  }
  return at;
}

bool is_utf8(std::string_view bytes) { return valid_utf8_prefix(bytes) == bytes.size(); }

std::string lossy_utf8(std::string_view bytes) {
  const std::size_t valid = valid_utf8_prefix(bytes);
  std::string out(bytes.substr(0, valid));
  if (valid < bytes.size()) append_lossy(out, bytes, valid);
  return out;
}

std::string lossy_utf8(std::string&& bytes) {
  const std::size_t valid = valid_utf8_prefix(bytes);
  if (valid == bytes.size()) return std::move(bytes);
  std::string out(std::string_view(bytes).substr(0, valid));
  append_lossy(out, bytes, valid);
  return out;
}

char32_t utf8_code_point(std::string_view character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
  if (character.size() <= 1) return character.empty() ? 0 : byte(0);
  char32_t value = byte(0) & (0x7F >> character.size());
  for (std::size_t i = 1; i < character.size(); ++i) value = (value << 6) | (byte(i) & 0x3F);
  return value;
}

}  // namespace kelmo::text
