#include "src/main/script_literal.hpp"

#include <gtest/gtest.h>

namespace kelmo::shell {
namespace {

// `literal` includes the enclosing double quotes. `name` ends up in the test's name, so it must be
// unique and made of letters, digits and underscores.
struct LiteralCase {
  const char* name;
  std::string text;
  std::string literal;
};

class ScriptLiteral : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(ScriptLiteral, writes_the_text_as_a_script_string) {
  EXPECT_EQ(script_string_literal(GetParam().text), GetParam().literal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLiteral,
    ::testing::Values(
        LiteralCase{"empty", "", R"("")"},
        LiteralCase{"plain_address", "https://app.kelmo.io/app/file-manager?a=1&b=2",
                    R"("https://app.kelmo.io/app/file-manager?a=1&b=2")"},
        LiteralCase{"quote_and_backslash", "a\"b\\c", R"("a\"b\\c")"},
        LiteralCase{"single_quote_stays", "it's", R"("it's")"},
        LiteralCase{"tab_cr_lf", "a\tb\rc\nd", R"("a\tb\rc\nd")"},
        LiteralCase{"nul", std::string("a\0b", 3), R"("a\0b")"},
        LiteralCase{"nul_before_a_digit",
                    std::string("a\0"
                                "1",
                                3),
                    R"("a\u{0}1")"},
        LiteralCase{"other_controls", "\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
        LiteralCase{"line_and_paragraph_separators", "a\u2028b\u2029c", R"("a\u{2028}b\u{2029}c")"},
        LiteralCase{"format_characters", "\u200c\u200e\ufeff", R"("\u{200c}\u{200e}\u{feff}")"},
        LiteralCase{"no_break_space", "a\u00a0b", R"("a\u{a0}b")"},
        LiteralCase{"combining_mark", "e\u0301", R"("e\u{301}")"},
        LiteralCase{"persian_kasra_is_combining", "\u062f\u0650", "\"\u062f\\u{650}\""},
        LiteralCase{"unassigned", "\U000E0080", R"("\u{e0080}")"},
        LiteralCase{"private_use", "\ue000", R"("\u{e000}")"},
        LiteralCase{"persian_letters_stay", "\u06a9\u0644\u0645\u0648",
                    "\"\u06a9\u0644\u0645\u0648\""},
        LiteralCase{"emoji_stays", "\U0001F4E1", "\"\U0001F4E1\""},
        LiteralCase{"invalid_utf8", "a\xff", "\"a\ufffd\""},
        LiteralCase{"script_end_tag_stays_inert", "</script><script>alert(1)</script>",
                    R"("</script><script>alert(1)</script>")"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelmo::shell
