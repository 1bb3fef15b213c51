// The terminal's output as text for the pages: bytes that should be UTF-8,
// delivered in pieces that may cut a character in two.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::terminal {

// `bytes` as UTF-8 text: each maximal ill-formed subsequence becomes one
// U+FFFD, as the Unicode Standard recommends.
std::string lossy_utf8(std::string_view bytes);

// Whether `bytes` are well-formed UTF-8 as a whole.
bool is_utf8(std::string_view bytes);

// Takes from the front of `pending` the bytes that can be shown now and
// answers them as text. A character that the end of `pending` cuts off stays
// there for the next piece, unless an ill-formed sequence stands before it:
// then everything is taken, and the cut character is replaced too.
std::string take_output_text(std::string& pending);

}  // namespace kelmo::terminal
