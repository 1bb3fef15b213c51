/*
 * Checks lossy UTF-8 decoding, Unicode lower-casing and Base64 encoding on literal inputs.
 * Non-ASCII test data is written as byte escapes, so the expected bytes do not depend on how the
 * source is encoded.
 */
#include "src/file_manager/text.hpp"

#include <gtest/gtest.h>

#include "src/file_manager/base64.hpp"

namespace {

using kelmo::file_manager::lower_case;
using kelmo::file_manager::utf8_lossy;

const std::string fffd = "\xEF\xBF\xBD";

TEST(Utf8Lossy, replaces_each_maximal_subpart_once) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // A sequence gives one replacement for as long as it could still have become a character: E2 82
  // starts one and gives one, while ED A0 80 already fails at its second byte and gives three.
  // Some literals are split in two because a hex escape would also swallow a following "A" or "b".
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFF"
       "b",
       "a" + fffd + "b"},
      {"\xC0\x80", fffd + fffd},             // overlong: no valid prefix
      {"\xED\xA0\x80", fffd + fffd + fffd},  // a surrogate
      {"\xE2\x82", fffd},                    // cut inside one character
      {"\xE2\x82"
       "A",
       fffd + "A"},
      {"\xF0\x9F\x98", fffd},
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},  // a byte-order mark stays
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_lossy(c.bytes), c.text);
}

TEST(LowerCase, uses_full_unicode_mapping_with_final_sigma) {
  EXPECT_EQ(lower_case("Report.PDF"), "report.pdf");
  EXPECT_EQ(lower_case("\xC3\x89MILE"), "\xC3\xA9mile");  // ÉMILE
  EXPECT_EQ(lower_case("\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3"),
            "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82");                  // ΟΔΟΣ -> οδος
  EXPECT_EQ(lower_case("\xCE\xA3\xCE\x91"), "\xCF\x83\xCE\xB1");  // ΣΑ -> σα
  EXPECT_EQ(lower_case("\xC4\xB0"), "i\xCC\x87");                 // İ grows
  EXPECT_EQ(lower_case("\xD0\x9F\xD0\xA0\xD0\x98"), "\xD0\xBF\xD1\x80\xD0\xB8");  // ПРИ
  EXPECT_EQ(lower_case(""), "");
}

TEST(Base64, encodes_rfc4648_vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : cases)
    EXPECT_EQ(kelmo::file_manager::base64_encode(bytes), text);
  // The bits 111111 111111 111000 000000 are the indices 63, 63, 56 and 0, so this case pins "/"
  // as the last symbol of the alphabet.
  EXPECT_EQ(kelmo::file_manager::base64_encode(std::string("\xFF\xFE\x00", 3)), "//4A");
}

}  // namespace
