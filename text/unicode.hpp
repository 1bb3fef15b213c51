// Unicode rules the families compare and clean texts by: full lower-case
// mapping and the White_Space property.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::text {

// The full Unicode lower-case mapping of valid UTF-8 `text` (final sigma
// included), the same in every locale.
std::string lower_case(std::string_view text);

// The White_Space property of the Unicode Character Database.
bool is_white_space(char32_t c);

// Valid UTF-8 `text` without the White_Space characters at either end;
// trimming stops at the first ill-formed byte from either side.
std::string_view trim_white_space(std::string_view text);

}  // namespace kelmo::text
