#include "src/file_manager/text.hpp"

#include <unicode/ucasemap.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kelmo::file_manager {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at `at`, or the length of its
// maximal subpart as a negative number (at least 1 byte is consumed).
int sequence_length(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int needed = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int i = 1; i <= needed; ++i) {
    if (at + i >= bytes.size()) return -i;
    const unsigned char next = byte(at + i);
    const bool fits = i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    if (!fits) return -i;
  }
  return needed + 1;
}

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

// The length of the valid UTF-8 text at the start of `bytes`.
std::size_t valid_prefix(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const int length = sequence_length(bytes, at);
    if (length < 0) break;
    at += static_cast<std::size_t>(length);
  }
  return at;
}

// `bytes` from `at` on, the faults replaced, appended to `text`.
std::string& append_lossy(std::string& text, std::string_view bytes, std::size_t at) {
  while (at < bytes.size()) {
    const int length = sequence_length(bytes, at);
    if (length > 0) {
      text.append(bytes.substr(at, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(length);
    } else {
      text.append(replacement);
      at += static_cast<std::size_t>(-length);
    }
  }
  return text;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  // Most texts are valid: find the first fault before copying anything.
  const std::size_t valid = valid_prefix(bytes);
  if (valid == bytes.size()) return std::string(bytes);
  std::string text(bytes.substr(0, valid));
  return append_lossy(text, bytes, valid);
}

std::string utf8_lossy(std::string&& bytes) {
  const std::size_t valid = valid_prefix(bytes);
  if (valid == bytes.size()) return std::move(bytes);
  std::string text(std::string_view(bytes).substr(0, valid));
  return append_lossy(text, bytes, valid);
}

std::string lower_case(std::string_view text) {
  if (is_ascii(text)) {
    std::string lowered(text);
    for (char& c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
  }
  // Lower-casing can grow a text (İ becomes i and a combining dot).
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

}  // namespace kelmo::file_manager
