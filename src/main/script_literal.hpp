// How the shell writes a text value into a window's initialization script:
// as a double-quoted script string that holds exactly that text, and in
// which nothing the text contains can end the string or run as script.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::shell {

// Quotes and backslashes get a backslash; tab, carriage return, line feed
// and NUL are written \t \r \n \0 (NUL as \u{0} before a digit, where \0
// would read as an octal escape); characters that are not printable
// (controls, format characters, separators other than the blank, private
// use, unassigned code points) and combining characters are written
// \u{hex}; everything else stays as it is, in UTF-8. Bytes that are not
// UTF-8 are taken as U+FFFD.
std::string script_string_literal(std::string_view text);

}  // namespace kelmo::shell
