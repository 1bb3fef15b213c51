// Base64 (RFC 4648, the standard alphabet): the file preview sends file
// bytes to the page as base64, and the page sends downloads back in it.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace kelmo::text {

inline constexpr std::string_view bad_base64_text = "bad base64";

// Base64 of `bytes`, with "=" padding and no line breaks.
std::string base64_encode(std::string_view bytes);

// The bytes of base64 `text`. Tab, line feed, carriage return and space are
// skipped; the first "=" ends the data (nothing after it is looked at); bits
// of an unfinished last group are dropped. Any other byte outside the
// alphabet answers "bad base64".
std::expected<std::string, std::string> base64_decode(std::string_view text);

}  // namespace kelmo::text
