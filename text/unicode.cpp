#include "text/unicode.hpp"

#include <unicode/ucasemap.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "text/utf8.hpp"

namespace kelmo::text {
namespace {

// One case map for the process; the root locale makes it locale-free.
UCaseMap* root_case_map() {
  static const std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* opened = ucasemap_open("", 0, &status);
    if (U_FAILURE(status)) std::abort();  // ICU without its case data is a broken install
    return std::unique_ptr<UCaseMap, decltype(&ucasemap_close)>(opened, &ucasemap_close);
  }();
  return map.get();
}

bool is_ascii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The start of the last character of non-empty `text`.
std::size_t last_character_start(std::string_view text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 &&
         (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
    --start;
  return start;
}

}  // namespace

std::string lower_case(std::string_view text) {
  if (is_ascii(text)) {
    std::string lowered(text);
    for (char& c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
  }
  // Lower-casing can grow a text (U+0130 becomes i and a combining dot).
  std::string lowered(text.size() + text.size() / 2 + 4, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucasemap_utf8ToLower(root_case_map(), lowered.data(), static_cast<int32_t>(lowered.size()),
                             text.data(), static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      lowered.assign(static_cast<std::size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status)) return std::string(text);
    lowered.resize(static_cast<std::size_t>(length));
    return lowered;
  }
  return std::string(text);
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = utf8_character_length(text, 0);
    if (length == 0 || !is_white_space(utf8_code_point(text.substr(0, length)))) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    const std::size_t start = last_character_start(text);
    const std::string_view last = text.substr(start);
    if (utf8_character_length(text, start) != last.size() || !is_white_space(utf8_code_point(last)))
      break;
    text.remove_suffix(last.size());
  }
  return text;
}

}  // namespace kelmo::text
