/*
 * Checks UTF-8 and trims white space by decoding one code point at a time. Both public functions
 * step through the text with decode_at, and trimming validates first because its later steps use
 * the decoded result untested. The trimmed view points into the caller's bytes, so it lives no
 * longer than they do.
 */
#include "shared-signin/src/text.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace shared_signin {
namespace {

struct Decoded {
  char32_t code_point;
  std::size_t length;
};

// Decodes the UTF-8 sequence at `at`; nothing for a malformed, overlong or
// surrogate sequence.
std::optional<Decoded> decode_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t code_point = 0;
  // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code_point = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code_point = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code_point = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is malformed; this test also keeps the loop from
  // reading past the end.
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: E2 80 83 goes from 2 to 0x80 to 0x2003.
    code_point = (code_point << 6) | (byte(at + i) & 0x3F);
  }
  if (code_point < minimum || code_point > 0x10FFFF) return std::nullopt;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return std::nullopt;
  return Decoded{code_point, length};
}

bool is_white_space(char32_t c) {
  static constexpr std::array<char32_t, 9> singles = {0x0020, 0x0085, 0x00A0, 0x1680, 0x2028,
                                                      0x2029, 0x202F, 0x205F, 0x3000};
  if (c >= 0x0009 && c <= 0x000D) return true;
  if (c >= 0x2000 && c <= 0x200A) return true;
  for (char32_t s : singles) {
    if (s == c) return true;
  }
  return false;
}

bool is_ascii_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool is_valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = decode_at(text, at);
    if (!decoded) return false;
    at += decoded->length;
  }
  return true;
}

std::string_view trim_white_space(std::string_view text) {
  if (!is_valid_utf8(text)) {
    while (!text.empty() && is_ascii_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_white_space(text.back())) text.remove_suffix(1);
    return text;
  }
  // Leading: walk forward over white space.
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto decoded = decode_at(text, begin);
    if (!is_white_space(decoded->code_point)) break;
    begin += decoded->length;
  }
  // Trailing: remember where the last character that is not white space ends.
  std::size_t end = begin;
  // Inner white space moves `at` but not `end`, so "a b " ends after the b. If only white space
  // was found, `end` stays at `begin` and the result is empty.
  for (std::size_t at = begin; at < text.size();) {
    const auto decoded = decode_at(text, at);
    at += decoded->length;
    if (!is_white_space(decoded->code_point)) end = at;
  }
  return text.substr(begin, end - begin);
}

}  // namespace shared_signin
