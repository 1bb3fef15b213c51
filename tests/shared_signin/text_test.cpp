/*
 * Pins how text is trimmed and which byte sequences count as UTF-8, with the input written as
 * escaped bytes.
 */
#include <gtest/gtest.h>

#include "shared-signin/src/text.hpp"

namespace {

using shared_signin::is_valid_utf8;
using shared_signin::trim_white_space;

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    std::string in, out;
  };
  // The literals around "0" are split because a hex escape takes every hex digit after it: "\xA00"
  // would be read as one escape.
  const Case cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {"  abc  ", "abc"},
      {"a b", "a b"},
      {"\xC2\xA0"
       "0"
       "\xE3\x80\x80",
       "0"},                               // no-break space, ideographic space
      {"\xE2\x80\xA8x\xE2\x80\x89", "x"},  // line separator, thin space
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},  // zero width space is not White_Space
  };
  for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.in), c.out) << c.in;
}

// The byte 0xFF occurs nowhere in UTF-8, so the whole text is invalid, yet the ASCII blanks around
// it still go.
TEST(TrimWhiteSpace, TextThatIsNotUtf8IsTrimmedOfAsciiBlanksOnly) {
  EXPECT_EQ(trim_white_space(" \xFF "), "\xFF");
}

TEST(Utf8, RefusesMalformedOverlongAndSurrogateSequences) {
  EXPECT_TRUE(is_valid_utf8("h\xC3\xA9llo \xF0\x9F\x98\x80"));
  EXPECT_FALSE(is_valid_utf8("\xC3"));              // cut off
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong "/"
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

}  // namespace
