/*
 * Checks base64 encoding against known pairs, decoding against a table of accepted texts, and last
 * the texts that decoding refuses. Decoding is the lenient side: padding may be missing and some
 * white space is skipped, but other foreign bytes before the first "=" fail the whole text.
 */
#include "text/base64.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kelmo::text {
namespace {

TEST(Base64Encode, encodes_rfc4648_vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(base64_encode(bytes), text);
  // The explicit length keeps the trailing zero byte, which a plain literal would lose.
  EXPECT_EQ(base64_encode(std::string("\xFF\xFE\x00", 3)), "//4A");
}

// The bytes are a std::string because they may contain zero bytes, as "AAEC" does.
struct Base64Case {
  const char* text;
  std::string bytes;
};

// Found by GoogleTest through the argument's namespace; it shows a case by its text.
void PrintTo(const Base64Case& c, std::ostream* out) { *out << ::testing::PrintToString(c.text); }

class Base64Decode : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Decode, answers_the_bytes) {
  auto decoded = base64_decode(GetParam().text);
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_EQ(*decoded, GetParam().bytes);
}

// An incomplete last group gives its whole bytes only: "QQ" carries 12 bits and yields one byte,
// "Q" carries 6 and yields none.
INSTANTIATE_TEST_SUITE_P(
    Table, Base64Decode,
    ::testing::Values(Base64Case{"", ""}, Base64Case{"TWFu", "Man"}, Base64Case{"TWE=", "Ma"},
                      Base64Case{"TQ==", "M"}, Base64Case{"QQ", "A"}, Base64Case{"Q", ""},
                      Base64Case{"TW\nFu\r\n\tT W E=", "ManMa"},
                      // Whole groups and groups broken by white space, mixed.
                      Base64Case{"TWFuTWFuTQ==", "ManManM"},
                      Base64Case{"TWFuT\nWFuTWFu", "ManManMan"}, Base64Case{"TWFuTW=uTWFu", "ManM"},
                      // The first "=" ends the data, whatever follows it.
                      Base64Case{"TWFu=TWFu", "Man"}, Base64Case{"TWFu=!!!", "Man"},
                      Base64Case{"+/+/", std::string("\xfb\xff\xbf", 3)},
                      Base64Case{"AAEC", std::string("\x00\x01\x02", 3)}));

// Vertical tab and form feed are refused, unlike space, tab and line ends. A bad byte after a good
// group still fails the whole text.
TEST(Base64DecodeRefusal, refuses_bytes_outside_the_standard_alphabet) {
  for (const char* text :
       {"TW-u", "TW_u", "TWFuTWF-TWFu", "TW\vFu", "TW\fFu", "T\xc3\xa9", "TWFu*"}) {
    auto decoded = base64_decode(text);
    ASSERT_FALSE(decoded.has_value()) << text;
    EXPECT_EQ(decoded.error(), "bad base64") << text;
  }
}

}  // namespace
}  // namespace kelmo::text
