// Small text rules the sign-in shares: UTF-8 validity and trimming of
// Unicode white space (the White_Space property, not only ASCII blanks).
#pragma once

#include <string_view>

namespace shared_signin {

bool is_valid_utf8(std::string_view text);

// The text without leading and trailing White_Space characters. Text that is
// not valid UTF-8 is trimmed of ASCII white space only.
std::string_view trim_white_space(std::string_view text);

}  // namespace shared_signin
