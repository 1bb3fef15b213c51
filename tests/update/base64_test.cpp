#include "src/update/base64.hpp"

#include <gtest/gtest.h>

namespace kelmo::update {
namespace {

struct Base64Case {
  const char* text;
  std::string bytes;
};

void PrintTo(const Base64Case& c, std::ostream* out) { *out << ::testing::PrintToString(c.text); }

class DecodeBase64 : public ::testing::TestWithParam<Base64Case> {};

TEST_P(DecodeBase64, answers_the_bytes) {
  auto decoded = decode_base64(GetParam().text);
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_EQ(*decoded, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeBase64,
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

TEST(DecodeBase64Refusal, refuses_bytes_outside_the_standard_alphabet) {
  for (const char* text :
       {"TW-u", "TW_u", "TWFuTWF-TWFu", "TW\vFu", "TW\fFu", "T\xc3\xa9", "TWFu*"}) {
    auto decoded = decode_base64(text);
    ASSERT_FALSE(decoded.has_value()) << text;
    EXPECT_EQ(decoded.error(), "bad base64") << text;
  }
}

}  // namespace
}  // namespace kelmo::update
