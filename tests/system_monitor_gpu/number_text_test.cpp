/*
 * Checks the two parsers that turn text from command line tools into numbers and give nullopt for
 * text they refuse. parse_number is driven by a table of cases, with NaN tested apart because it
 * never compares equal to itself. parse_process_id is the stricter one: it refuses the surrounding
 * blanks that parse_number trims.
 */
#include "src/system_monitor/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelmo::system_monitor {
namespace {

// A row without a number stands for a text that must be refused as a whole, not read up to its
// first bad character.
struct NumberCase {
  const char* text;
  std::optional<double> number;
};

class ParseNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumber, reads_whole_decimal_texts_only) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(parse_number(c.text), c.number) << '"' << c.text << '"';
}

constexpr double inf = std::numeric_limits<double>::infinity();

// Too large a value becomes infinity and too small a one 0, so neither is refused. The text with
// the no-break space is split into pieces because the digits 12 would otherwise be read as part of
// the hex escape before them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumber,
    ::testing::Values(NumberCase{" 42 ", 42}, NumberCase{"1e3", 1000}, NumberCase{"+7", 7},
                      NumberCase{"-2.5", -2.5}, NumberCase{"1.", 1}, NumberCase{".5", 0.5},
                      NumberCase{"3E-2", 0.03}, NumberCase{"1e+2", 100},
                      NumberCase{"\t\xC2\xA0"
                                 "12\xE2\x80\x83",
                                 12},  // NBSP and em space
                      NumberCase{"inf", inf}, NumberCase{"-Infinity", -inf},
                      NumberCase{"1e400", inf}, NumberCase{"-1e400", -inf}, NumberCase{"1e-400", 0},
                      NumberCase{"12345678901234567890", 12345678901234567890.0},
                      NumberCase{"-", std::nullopt}, NumberCase{"", std::nullopt},
                      NumberCase{"   ", std::nullopt}, NumberCase{"0x1A", std::nullopt},
                      NumberCase{"1,000", std::nullopt}, NumberCase{"12abc", std::nullopt},
                      NumberCase{"1.2.3", std::nullopt}, NumberCase{".", std::nullopt},
                      NumberCase{"1e", std::nullopt}, NumberCase{"e5", std::nullopt},
                      NumberCase{"--1", std::nullopt}, NumberCase{"infinit", std::nullopt},
                      NumberCase{"nan(1)", std::nullopt},
                      NumberCase{"[Not Supported]", std::nullopt},
                      NumberCase{"1 2", std::nullopt}));

TEST(ParseNumber, reads_nan_in_any_letter_case) {
  for (const char* text : {"nan", "NaN", "-NAN", " +nan "}) {
    const auto number = parse_number(text);
    ASSERT_TRUE(number.has_value()) << text;
    EXPECT_TRUE(std::isnan(*number)) << text;
  }
}

TEST(ParseProcessId, takes_plain_or_plus_signed_digits_within_32_bits) {
  // 4294967295 is the largest 32-bit value. The next number must be refused and not wrap round to
  // 0.
  EXPECT_EQ(parse_process_id("1234"), 1234u);
  EXPECT_EQ(parse_process_id("+77"), 77u);
  EXPECT_EQ(parse_process_id("4294967295"), 4294967295u);
  for (const char* text : {"", "+", "4294967296", "-1", "12a", " 12", "1.0", "++1"})
    EXPECT_EQ(parse_process_id(text), std::nullopt) << text;
}

}  // namespace
}  // namespace kelmo::system_monitor
