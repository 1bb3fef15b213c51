#include "src/fendal/installed_programs.hpp"

#include <gtest/gtest.h>

#include "tests/support/stand_in_programs.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::fendal {
namespace {

using nlohmann::json;

const char* const installed_program_row =
    R"({"key":"KelmoChess","name":"Kelmo Chess","version":"2.1","location":"C:\\Kelmo\\Chess","icon":""})";

struct ParseCase {
  std::string output;
  json rows;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.output); }

class ParseInstalledPrograms : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseInstalledPrograms, gives_the_rows) {
  EXPECT_EQ(parse_installed_programs(GetParam().output), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseInstalledPrograms,
    ::testing::Values(
        ParseCase{"[]", json::array()}, ParseCase{"", json::array()},
        ParseCase{std::string("[") + installed_program_row + "]\r\n",
                  json::array({json::parse(installed_program_row)})},
        ParseCase{std::string("\xEF\xBB\xBF\xEF\xBB\xBF") + installed_program_row,
                  json::array({json::parse(installed_program_row)})},
        ParseCase{std::string("\xC2\xA0 ") + installed_program_row + "\n\xE2\x80\x83",
                  json::array({json::parse(installed_program_row)})},
        ParseCase{std::string("WARNING: something\r\n[") + installed_program_row + "]",
                  json::array()},
        ParseCase{"42", json::array()}, ParseCase{"\"text\"", json::array()},
        ParseCase{"not json", json::array()},
        // Two rows keep their order; each is fixed on its own.
        ParseCase{R"([{"key":"b","location":"","icon":"\"C:\\K\\b.exe\",0"},{"key":"a"}])",
                  json::parse(R"([{"key":"b","location":"C:\\K","icon":"\"C:\\K\\b.exe\",0"},
                                  {"key":"a"}])")}));

struct FixCase {
  json entry;
  json fixed;
};

void PrintTo(const FixCase& c, std::ostream* out) { *out << c.entry.dump(); }

class FixInstalledEntry : public ::testing::TestWithParam<FixCase> {};

TEST_P(FixInstalledEntry, fills_the_location_from_the_icon) {
  EXPECT_EQ(fix_installed_entry(GetParam().entry), GetParam().fixed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FixInstalledEntry,
    ::testing::Values(
        FixCase{{{"location", "D:\\Games"}, {"icon", "C:\\X\\x.exe"}},
                {{"location", "D:\\Games"}, {"icon", "C:\\X\\x.exe"}}},
        FixCase{{{"location", ""}, {"icon", "\"C:\\Program Files\\Kelmo\\app.exe\",0"}},
                {{"location", "C:\\Program Files\\Kelmo"},
                 {"icon", "\"C:\\Program Files\\Kelmo\\app.exe\",0"}}},
        FixCase{{{"icon", "/opt/kelmo/bin/app,1"}},
                {{"location", "/opt/kelmo/bin"}, {"icon", "/opt/kelmo/bin/app,1"}}},
        FixCase{{{"location", ""}, {"icon", "C:\\app.exe"}},
                {{"location", "C:\\"}, {"icon", "C:\\app.exe"}}},
        FixCase{{{"location", ""}, {"icon", "app.exe"}}, {{"location", ""}, {"icon", "app.exe"}}},
        FixCase{{{"location", ""}, {"icon", ""}}, {{"location", ""}, {"icon", ""}}},
        FixCase{{{"location", 5}, {"icon", 7}}, {{"location", 5}, {"icon", 7}}},
        FixCase{{{"key", "k"}}, {{"key", "k"}}}));

class ListInstalledPrograms : public ::testing::Test {
 protected:
  kelmo::testing::SystemTempFolder temp_;
  kelmo::testing::StandInPrograms programs_{kelmo::testing::StandInPrograms::Rest::system_folders};
};

TEST_F(ListInstalledPrograms, runs_the_script_and_ignores_the_exit_code) {
  programs_.add("powershell", 1, std::string("\xEF\xBB\xBF") + installed_program_row + "\r\n");
  EXPECT_EQ(list_installed_programs(), json::array({json::parse(installed_program_row)}));
  auto call = programs_.last_call("powershell");
  ASSERT_TRUE(call.has_value());
  ASSERT_EQ(call->size(), 6u);
  EXPECT_EQ(std::vector<std::string>(call->begin(), call->begin() + 5),
            (std::vector<std::string>{"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                      "-Command"}));
  EXPECT_EQ((*call)[5], installed_programs_script);
  EXPECT_TRUE((*call)[5].starts_with("[Console]::OutputEncoding=[Text.Encoding]::UTF8;"));
  EXPECT_TRUE((*call)[5].ends_with("ConvertTo-Json -InputObject @($r) -Compress"));
}

TEST_F(ListInstalledPrograms, without_powershell_the_list_is_empty) {
  EXPECT_EQ(list_installed_programs(), json::array());
}

}  // namespace
}  // namespace kelmo::fendal
