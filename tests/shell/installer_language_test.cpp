#include "src/main/installer_language.hpp"

#include <gtest/gtest.h>

#include "manifest/generated_context.hpp"
#include "tests/support/stand_in_programs.hpp"

namespace kelmo::shell {
namespace {

using kelmo::testing::Call;
using kelmo::testing::StandInPrograms;

TEST(InstallerLanguage, candidates_are_the_publisher_then_the_identifier_segment) {
  EXPECT_EQ(installer_language_candidates(std::nullopt, "io.kelmo.desktop.file-manager"),
            std::vector<std::string>{"kelmo"});
  EXPECT_EQ(installer_language_candidates("Kelmo Ltd", "io.kelmo.desktop"),
            (std::vector<std::string>{"Kelmo Ltd", "kelmo"}));
  EXPECT_EQ(installer_language_candidates(std::nullopt, "io.kelmo"),
            std::vector<std::string>{"kelmo"});
  EXPECT_TRUE(installer_language_candidates(std::nullopt, "nodots").empty());
}

TEST(InstallerLanguage, the_last_word_must_be_an_unsigned_32_bit_number) {
  const std::string reg_output =
      "\r\nHKEY_CURRENT_USER\\Software\\kelmo\\Kelmo-file-manager\r\n"
      "    Installer Language    REG_SZ    1065\r\n\r\n";
  EXPECT_EQ(last_number_word(reg_output), 1065u);
  EXPECT_EQ(last_number_word("x +1033"), 1033u);
  EXPECT_EQ(last_number_word("4294967295"), 4294967295u);
  EXPECT_EQ(last_number_word("4294967296"), std::nullopt);
  EXPECT_EQ(last_number_word("x -1"), std::nullopt);
  EXPECT_EQ(last_number_word("x 10a"), std::nullopt);
  EXPECT_EQ(last_number_word("x ++1"), std::nullopt);
  EXPECT_EQ(last_number_word("x +"), std::nullopt);
  EXPECT_EQ(last_number_word(""), std::nullopt);
  EXPECT_EQ(last_number_word("   \n"), std::nullopt);
}

TEST(InstallerLanguage, primary_language_decides) {
  EXPECT_EQ(ui_language_of(1065), "fa");
  EXPECT_EQ(ui_language_of(1033), "en");
  EXPECT_EQ(ui_language_of(2057), "en");
  EXPECT_EQ(ui_language_of(1025), "ar");
  EXPECT_EQ(ui_language_of(1031), "");
}

class RegProgram : public ::testing::Test {
 protected:
  std::string language_with_reg(const std::string& body) {
    programs_.add("reg", body);
    return read_installer_language(kelmo::generated_context(nullptr));
  }
  StandInPrograms programs_;
};

TEST_F(RegProgram, queries_the_installer_value_of_the_product) {
  EXPECT_EQ(language_with_reg("echo '    Installer Language    REG_SZ    1065'"), "fa");
  EXPECT_EQ(programs_.calls("reg"),
            (std::vector<Call>{{"query", "HKCU\\Software\\kelmo\\Kelmo-file-manager", "/v",
                                "Installer Language"}}));
}

TEST_F(RegProgram, answers_by_the_number_whatever_the_exit_status) {
  EXPECT_EQ(language_with_reg("echo 'REG_SZ 1033'; exit 1"), "en");
  EXPECT_EQ(language_with_reg("echo 'REG_SZ 1025'"), "ar");
  EXPECT_EQ(language_with_reg("echo 'REG_SZ 1031'"), "");
}

TEST_F(RegProgram, no_number_leaves_no_language) {
  EXPECT_EQ(language_with_reg("echo 'ERROR: The system was unable to find the key'"), "");
  EXPECT_EQ(language_with_reg(""), "");
}

TEST(InstallerLanguageWithoutReg, a_missing_program_gives_no_language) {
  StandInPrograms programs;
  programs.hide_the_rest();
  EXPECT_EQ(read_installer_language(kelmo::generated_context(nullptr)), "");
}

}  // namespace
}  // namespace kelmo::shell
