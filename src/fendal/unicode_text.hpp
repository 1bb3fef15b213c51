// Text steps of the app-store commands, for texts that come from the page or
// from other programs and may not be valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::fendal {

// Full Unicode lower-casing; ill-formed parts become U+FFFD first.
std::string unicode_lower(std::string_view text);

// Removes every double-quote character from both ends.
std::string_view trim_double_quotes(std::string_view text);

}  // namespace kelmo::fendal
