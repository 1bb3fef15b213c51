// The terminal's output as text for the pages: bytes that should be UTF-8,
// delivered in pieces that may cut a character in two.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::terminal {

// Takes from the front of `pending` the bytes that can be shown now and
// answers them as text. A character that the end of `pending` cuts off stays
// there for the next piece, unless an ill-formed sequence stands before it:
// then everything is taken, and the cut character is replaced too.
std::string take_output_text(std::string& pending);

}  // namespace kelmo::terminal
