// Base64 text from the page (the standard alphabet) back into bytes.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace kelmo::update {

inline constexpr std::string_view kBadBase64 = "bad base64";

// Tab, line feed, carriage return and space are skipped; the first "=" ends
// the data (nothing after it is looked at); bits of an unfinished last group
// are dropped. Any other byte outside the alphabet answers "bad base64".
std::expected<std::string, std::string> decode_base64(std::string_view text);

}  // namespace kelmo::update
