// The output pump's text rule: a character cut by a read boundary waits for
// the next read, unless an ill-formed sequence stands before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/terminal/output_text.hpp"
#include "text/utf8.hpp"

namespace {

using kelmo::terminal::take_output_text;

const std::string fffd = "\xEF\xBF\xBD";

struct PumpCase {
  const char* name;
  std::vector<std::string> reads;
  std::vector<std::string> events;  // the text of each read's event
  std::string left_over;            // still pending after the last read
};

class OutputText : public ::testing::TestWithParam<PumpCase> {};

TEST_P(OutputText, gives_one_text_per_read) {
  const PumpCase& c = GetParam();
  std::string pending;
  std::vector<std::string> events;
  for (const std::string& read : c.reads) {
    pending += read;
    events.push_back(take_output_text(pending));
  }
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(pending, c.left_over);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, OutputText,
    ::testing::Values(
        PumpCase{"plain", {"ls\r\n"}, {"ls\r\n"}, ""},
        PumpCase{"two_byte_character_cut", {"h\xC3", "\xA9"}, {"h", "\xC3\xA9"}, ""},
        PumpCase{"only_a_cut_character", {"\xE2\x82", "\xAC"}, {"", "\xE2\x82\xAC"}, ""},
        PumpCase{"ill_formed_inside",
                 {"A\xFF"
                  "B"},
                 {"A" + fffd + "B"},
                 ""},
        PumpCase{
            "ill_formed_before_a_cut_character", {"\xFF\xE2\x82", "\xAC"}, {fffd + fffd, fffd}, ""},
        PumpCase{"cut_character_left_at_the_end", {"ok\xE2\x82"}, {"ok"}, "\xE2\x82"},
        PumpCase{"four_byte_character_in_three_reads",
                 {"\xF0\x9F", "\x98", "\x80!"},
                 {"", "", "\xF0\x9F\x98\x80!"},
                 ""},
        PumpCase{"surrogate_is_ill_formed", {"\xED\xA0\x80"}, {fffd + fffd + fffd}, ""},
        PumpCase{"truncated_sequence_then_ascii", {"\xE2\x82x"}, {fffd + "x"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LossyUtf8, replaces_each_maximal_ill_formed_subpart_once) {
  using kelmo::text::lossy_utf8;
  EXPECT_EQ(lossy_utf8("\xF1\x80\x80"
                       "a"),
            fffd + "a");
  EXPECT_EQ(lossy_utf8("\xC0\xAF"), fffd + fffd);
  EXPECT_EQ(lossy_utf8("\xE0\x80\x80"), fffd + fffd + fffd);
  EXPECT_EQ(lossy_utf8("caf\xC3\xA9"), "caf\xC3\xA9");
}

}  // namespace
