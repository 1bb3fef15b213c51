#include "src/fendal/fendal_launch.hpp"

#include <gtest/gtest.h>

#include "tests/update/test_support.hpp"

namespace kelmo::fendal {
namespace {

using kelmo::testing::StandInPrograms;
using kelmo::testing::write_file;
using Args = std::vector<std::string>;

class FendalLaunch : public ::testing::Test {
 protected:
  FendalLaunch() { std::filesystem::create_directories(programs_folder_); }

  kelmo::testing::TempFolder temp_;
  StandInPrograms programs_{temp_.path()};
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
  programs_.add("explorer.exe", 0);
  ASSERT_TRUE(launch_kelmo_program(programs_folder_.string()).has_value());
  EXPECT_EQ(programs_.wait_for_call("explorer.exe"), (Args{(programs_folder_ / "B.exe").string()}));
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
  programs_.add("explorer.exe", 0);
  ASSERT_TRUE(launch_kelmo_program((programs_folder_ / "notes.txt").string()).has_value());
  EXPECT_EQ(programs_.wait_for_call("explorer.exe"),
            (Args{(programs_folder_ / "notes.txt").string()}));
}

TEST_F(FendalLaunch, refusals_start_nothing) {
  programs_.add("explorer.exe", 0);
  const std::filesystem::path other = temp_.path() / "other";
  std::filesystem::create_directories(other);
  write_file(other / "app.exe", "");
  EXPECT_EQ(launch_kelmo_program(other.string()).error(), "not a Kelmo program");
  EXPECT_EQ(launch_kelmo_program((programs_folder_ / "missing.exe").string()).error(),
            "not installed");
  EXPECT_FALSE(programs_.last_call("explorer.exe"));
}

TEST_F(FendalLaunch, without_explorer_the_system_text_is_answered) {
  write_file(programs_folder_ / "app.exe", "");
  EXPECT_EQ(launch_kelmo_program(programs_folder_.string()).error(),
            "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace kelmo::fendal
