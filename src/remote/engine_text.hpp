// What the engine prints, as text: bytes that should be UTF-8, trimmed of
// the white space around them.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::remote {

// Each maximal ill-formed subsequence of `bytes` becomes one U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// Valid UTF-8 `text` without the Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);

// Whether `bytes` are well-formed UTF-8.
bool is_utf8(std::string_view bytes);

}  // namespace kelmo::remote
