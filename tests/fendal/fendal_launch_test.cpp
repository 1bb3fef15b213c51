#include "src/fendal/fendal_launch.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"
#include "tests/support/test_desktop.hpp"

namespace kelmo::fendal {
namespace {

using kelmo::testing::TestDesktop;
using kelmo::testing::write_file;
using Args = std::vector<std::string>;

class FendalLaunch : public ::testing::Test {
 protected:
  FendalLaunch() {
    desktop_.forget_opens();
    std::filesystem::create_directories(programs_folder_);
  }

  // Programs are opened with the default application of their type, on a
  // desktop of the test's own.
  const TestDesktop& desktop_ = TestDesktop::get();
  kelmo::testing::SystemTempFolder temp_;
  std::filesystem::path programs_folder_ = temp_.path() / "Kelmo Apps";
};

TEST(NamesKelmoProgram, finds_the_maker_word_in_either_script_and_any_case) {
  EXPECT_TRUE(names_kelmo_program("C:\\Program Files\\KELMO\\app.exe"));
  EXPECT_TRUE(names_kelmo_program("/opt/KeLmO-games"));
  EXPECT_TRUE(names_kelmo_program("/opt/\xda\xa9\xd9\x84\xd9\x85\xd9\x88/app"));  // Persian
  // Unicode lower-casing maps the Kelvin sign to a plain "k".
  EXPECT_TRUE(
      names_kelmo_program("/opt/\xe2\x84\xaa"
                          "ELMO"));
  EXPECT_FALSE(names_kelmo_program("/opt/kel mo/app.exe"));
  EXPECT_FALSE(names_kelmo_program("/usr/bin"));
}

TEST_F(FendalLaunch, a_folder_starts_its_first_program_in_path_order) {
  for (const char* name : {"a.exe", "B.exe", "Uninstall.exe", "readme.txt"})
    write_file(programs_folder_ / name, "");
  ASSERT_TRUE(launch_kelmo_program(programs_folder_.string()).has_value());
  EXPECT_EQ(desktop_.wait_for_open(), (Args{(programs_folder_ / "B.exe").string()}));
}

TEST_F(FendalLaunch, quotes_around_the_path_are_ignored) {
  write_file(programs_folder_ / "app.exe", "");
  EXPECT_EQ(choose_program("\"\"" + programs_folder_.string() + "\""),
            programs_folder_ / "app.exe");
}

TEST_F(FendalLaunch, uninstallers_are_never_chosen) {
  write_file(programs_folder_ / "unins000.exe", "");
  write_file(programs_folder_ / "UNINSTALL.EXE", "");
  EXPECT_EQ(choose_program(programs_folder_.string()).error(), "no program in this folder");
}

TEST_F(FendalLaunch, a_sub_folder_named_like_a_program_counts) {
  std::filesystem::create_directories(programs_folder_ / "Game.EXE");
  write_file(programs_folder_ / "tool.exe", "");
  EXPECT_EQ(choose_program(programs_folder_.string()), programs_folder_ / "Game.EXE");
}

TEST_F(FendalLaunch, an_existing_file_is_handed_over_as_it_is) {
  write_file(programs_folder_ / "notes.txt", "");
  ASSERT_TRUE(launch_kelmo_program((programs_folder_ / "notes.txt").string()).has_value());
  EXPECT_EQ(desktop_.wait_for_open(), (Args{(programs_folder_ / "notes.txt").string()}));
}

TEST_F(FendalLaunch, refusals_start_nothing) {
  const std::filesystem::path other = temp_.path() / "other";
  std::filesystem::create_directories(other);
  write_file(other / "app.exe", "");
  EXPECT_EQ(launch_kelmo_program(other.string()).error(), "not a Kelmo program");
  EXPECT_EQ(launch_kelmo_program((programs_folder_ / "missing.exe").string()).error(),
            "not installed");
  EXPECT_FALSE(desktop_.last_open());
}

TEST_F(FendalLaunch, a_file_no_application_opens_is_named_in_the_answer) {
  write_file(programs_folder_ / "cover.png", "\x89PNG\r\n\x1a\n");
  const auto launched = launch_kelmo_program((programs_folder_ / "cover.png").string());
  ASSERT_FALSE(launched);
  EXPECT_EQ(launched.error(), "no application is set to open \"cover.png\" (image/png)");
  EXPECT_FALSE(desktop_.last_open());
}

}  // namespace
}  // namespace kelmo::fendal
