// The base64 decoder against a plain reading of its rules, one character
// at a time: the same bytes or the same refusal for every text; and any
// bytes encoded decode back to themselves.
#include <cstdint>
#include <optional>
#include <string>

#include "tests/fuzz/fuzz_check.hpp"
#include "text/base64.hpp"

namespace {

std::optional<int> sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return std::nullopt;
}

// Tab, line feed, carriage return and space skipped; the first "=" ends the
// data; any other byte outside the alphabet refuses the whole text; bits
// of an unfinished last group dropped.
std::optional<std::string> reference(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') continue;
    const auto value = sextet(c);
    if (!value) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(*value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = kelmo::fuzz::as_text(data, size);
  const auto decoded = kelmo::text::base64_decode(text);
  const auto expected = reference(text);
  const std::string report = kelmo::fuzz::shown(text);
  FUZZ_CHECK(decoded.has_value() == expected.has_value(), report);
  if (decoded) {
    FUZZ_CHECK(*decoded == *expected, report + " gave " + kelmo::fuzz::shown(*decoded));
  } else {
    FUZZ_CHECK(decoded.error() == kelmo::text::bad_base64_text, report);
  }
  FUZZ_CHECK(kelmo::text::base64_decode(kelmo::text::base64_encode(text)) == std::string(text),
             report);
  return 0;
}
