/*
 * Checks the text helpers at the level of bytes: repairing and validating UTF-8, lower-casing,
 * trimming, showing paths and percent-decoding. The tests are independent of each other and share
 * only the encoded replacement character.
 */
#include <gtest/gtest.h>

#include "text/path_text.hpp"
#include "text/percent.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace {

using kelmo::text::lossy_utf8;
using kelmo::text::lower_case;

// U+FFFD, the replacement character, in UTF-8.
const std::string fffd = "\xEF\xBF\xBD";

TEST(LossyUtf8, replaces_each_maximal_subpart_once) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // Some literals are split because a hex escape swallows every hex digit after it: "\xFFb" would
  // be read as one escape. A cut-off but valid beginning such as E2 82 gives one replacement.
  // After F4 only 80 to 8F may follow, so in F4 90 80 80 no two bytes belong together and each
  // gets its own.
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
  for (const Case& c : cases) EXPECT_EQ(lossy_utf8(c.bytes), c.text);
}

// A capital sigma at the end of a word becomes CF 82, elsewhere CF 83. The result can be longer
// than the input: the two bytes C4 B0 become three, an i and a combining dot.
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

// Passes strings that the callee may take over; valid text must come back unchanged and ill-formed
// text must still be repaired.
TEST(LossyUtf8, an_owned_valid_text_comes_back_as_it_is) {
  std::string owned = "valid \xC3\xA9";
  EXPECT_EQ(lossy_utf8(std::move(owned)), "valid \xC3\xA9");
  EXPECT_EQ(lossy_utf8(std::string("\xFFx")), fffd + "x");
}

TEST(IsUtf8, accepts_well_formed_text_only) {
  EXPECT_TRUE(kelmo::text::is_utf8(""));
  EXPECT_TRUE(kelmo::text::is_utf8("\xF0\x9F\x98\x80"));
  EXPECT_FALSE(kelmo::text::is_utf8("\xF0\x9F\x98"));
  EXPECT_FALSE(kelmo::text::is_utf8("\xED\xA0\x80"));  // surrogate
  EXPECT_TRUE(kelmo::text::is_utf8("h\xC3\xA9llo"));
  EXPECT_FALSE(kelmo::text::is_utf8("\xC3"));              // cut off
  EXPECT_FALSE(kelmo::text::is_utf8("\xC0\xAF"));          // overlong "/"
  EXPECT_FALSE(kelmo::text::is_utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

TEST(TrimWhiteSpace, removes_unicode_white_space_at_both_ends_only) {
  using kelmo::text::trim_white_space;
  struct Case {
    std::string in, out;
  };
  // The "0" is a literal of its own because it is a hex digit and would join the escape before it.
  // In the last case the ill-formed byte ends the text, so the space before it is not at an end
  // and stays.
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
      {" \xFF ", "\xFF"},                  // trimming stops at an ill-formed byte
      {"x \xFF", "x \xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.in), c.out) << c.in;
}

TEST(TrimWhiteSpace, trims_engine_output_at_both_ends_only) {
  using kelmo::text::trim_white_space;
  EXPECT_EQ(trim_white_space(" \t\r\n{} \n"), "{}");
  // The white space here takes two or three bytes per character, so trimming has to go by whole
  // characters.
  EXPECT_EQ(trim_white_space("\u3000\u00A0a b\u2029\u0085"), "a b");
  EXPECT_EQ(trim_white_space("\u200Bx"), "\u200Bx");  // a zero-width space is no white space
  EXPECT_EQ(trim_white_space(" \n "), "");
}

TEST(LossyUtf8, replaces_ill_formed_program_output) {
  // FF is one replacement and the cut-off E2 82 another, two in all.
  EXPECT_EQ(lossy_utf8("ok\xFF\xE2\x82"), "ok\uFFFD\uFFFD");
  EXPECT_EQ(lossy_utf8("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"), "\u0633\u0644\u0627\u0645");
}

TEST(PathText, keeps_the_whole_path_and_replaces_only_its_ill_formed_parts) {
  using kelmo::text::path_text;
  EXPECT_EQ(path_text("/tmp/kelmo-update/Setup.exe"), "/tmp/kelmo-update/Setup.exe");
  // Only the FF is replaced; the valid two-byte letter right after it and the separators stay.
  EXPECT_EQ(path_text("/tmp/\xFF\xD8\xB3/a.deb"), "/tmp/" + fffd + "\u0633/a.deb");
}

TEST(PercentDecode, two_hex_digits_make_one_byte_and_anything_else_stays) {
  using kelmo::text::percent_decode;
  EXPECT_EQ(percent_decode("a%20b"), "a b");
  EXPECT_EQ(percent_decode("%E2%82%aC"), "\xE2\x82\xAC");
  EXPECT_EQ(percent_decode("100%"), "100%");
  EXPECT_EQ(percent_decode("%2"), "%2");
  // A "%" without two hex digits is kept and decoding goes on behind it, so the later %41 still
  // becomes "A".
  EXPECT_EQ(percent_decode("%zz%41"), "%zzA");
  // The expected string is built by length, as the literal "\0" would convert to an empty string.
  EXPECT_EQ(percent_decode("%00"), std::string(1, '\0'));
}

}  // namespace
