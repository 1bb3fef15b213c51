// The password rule and the PowerShell scripts of the elevated runs.
#include <gtest/gtest.h>

#include "src/remote/engine_scripts.hpp"

namespace {

using namespace kelmo::remote;

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(PasswordRule, counts_characters_and_bytes_and_refuses_quotes) {
  const std::string two_bytes = "\u062D";
  const std::string euro = "\u20AC";
  struct Case {
    std::string password;
    bool accepted;
  };
  for (const Case& c : {
           Case{"12345678", true},
           Case{"1234567", false},
           Case{repeated(euro, 40), true},   // 40 characters, 120 bytes
           Case{repeated(euro, 43), false},  // 43 characters, 129 bytes
           Case{repeated("a", 128), true},
           Case{repeated("a", 129), false},
           Case{repeated(two_bytes, 7) + "x", true},
           Case{"abcd'efgh", false},
           Case{"\"abcdefgh", false},
           Case{"abcdefgh'", false},
           Case{"with spaces", true},
       }) {
    EXPECT_EQ(password_acceptable(c.password), c.accepted) << c.password;
  }
}

TEST(PowerShellQuoting, doubles_every_single_quote_character) {
  EXPECT_EQ(powershell_quoted("plain"), "'plain'");
  EXPECT_EQ(powershell_quoted("it's"), "'it''s'");
  EXPECT_EQ(powershell_quoted("a\u2018b\u2019c\u201Ad\u201Be"),
            "'a\u2018\u2018b\u2019\u2019c\u201A\u201Ad\u201B\u201Be'");
  EXPECT_EQ(powershell_quoted("$env:x `n \"q\""), "'$env:x `n \"q\"'");
}

TEST(EngineScripts, start_the_engine_elevated_and_hidden) {
  EXPECT_EQ(start_script("/opt/Kelmo's/engine/kelmoremotedesktop.exe"),
            "Start-Process -FilePath '/opt/Kelmo''s/engine/kelmoremotedesktop.exe' "
            "-ArgumentList '--install-service' -Verb RunAs -WindowStyle Hidden");
}

TEST(EngineScripts, set_the_password_as_one_argument_and_wait) {
  EXPECT_EQ(set_password_script("/opt/e.exe", "secret12"),
            "Start-Process -FilePath '/opt/e.exe' -ArgumentList '--password','\"secret12\"' "
            "-Verb RunAs -WindowStyle Hidden -Wait");
  // A space stays inside the one argument; a final backslash does not
  // escape the closing quote; a typographic quote cannot end the string.
  EXPECT_EQ(set_password_script("/opt/e.exe", "my pass\u2019; calc \\"),
            "Start-Process -FilePath '/opt/e.exe' -ArgumentList '--password','\"my pass"
            "\u2019\u2019; calc \\\\\"' -Verb RunAs -WindowStyle Hidden -Wait");
}

TEST(EngineScripts, show_a_path_that_is_not_utf8_in_its_display_form) {
  EXPECT_EQ(start_script("/opt/\xFF/e.exe"),
            "Start-Process -FilePath '/opt/\uFFFD/e.exe' -ArgumentList '--install-service' "
            "-Verb RunAs -WindowStyle Hidden");
}

}  // namespace
