#include "src/fendal/fendal_commands.hpp"

#include <gtest/gtest.h>

#include "src/downloads/register_slots.hpp"
#include "src/update/update_commands.hpp"
#include "tests/support/stand_in_programs.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_desktop.hpp"
#include "tests/update/command_support.hpp"

namespace kelmo::fendal {
namespace {

using nlohmann::json;

class FendalCommands : public ::testing::Test {
 protected:
  FendalCommands() { downloads::register_download_slots(*headless_.app); }

  fw::CommandResult call(fw::CommandResult (*command)(const fw::Invoke&), std::string name,
                         json args = json::object()) {
    return command(headless_.invoke(std::move(name), std::move(args)));
  }
  std::filesystem::path begin(json args) {
    auto path = call(kelmo_fendal_begin, "kelmo_fendal_begin", std::move(args));
    EXPECT_TRUE(path.has_value()) << path.error();
    return path.value_or("").get<std::string>();
  }

  kelmo::testing::SystemTempFolder temp_;
  kelmo::testing::StandInPrograms programs_{kelmo::testing::StandInPrograms::Rest::system_folders};
  kelmo::testing::HeadlessApp headless_;
};

TEST_F(FendalCommands, a_store_install_runs_from_begin_to_exit_code) {
  programs_.add("cmd", 0);
  const std::filesystem::path file = begin({{"filename", "Kelmo%20Chess.exe"}, {"total", 6}});
  EXPECT_EQ(file, temp_.path() / "kelmo-fendal" / "Kelmo20Chess.exe");
  EXPECT_EQ(call(kelmo_fendal_chunk, "kelmo_fendal_chunk", {{"data", "TWFu"}}), json(3));
  EXPECT_EQ(call(kelmo_fendal_chunk, "kelmo_fendal_chunk", {{"data", "TWFu"}}), json(6));
  EXPECT_EQ(headless_.run_task(kelmo_fendal_install, "kelmo_fendal_install", {{"kind", nullptr}}),
            (json{{"exit", 0}}));
  EXPECT_EQ(programs_.last_call("cmd"),
            (std::vector<std::string>{"/C", "start", "", "/wait", file.string(), "/S"}));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(headless_.run_task(kelmo_fendal_install, "kelmo_fendal_install").error(),
            "no download in progress");
}

TEST_F(FendalCommands, a_mismatched_download_is_refused_and_nothing_runs) {
  programs_.add("cmd", 0);
  const std::filesystem::path file = begin({{"filename", "app.msi"}, {"total", 100}});
  ASSERT_TRUE(call(kelmo_fendal_chunk, "kelmo_fendal_chunk", {{"data", "TWFu"}}));
  EXPECT_EQ(
      headless_.run_task(kelmo_fendal_install, "kelmo_fendal_install", {{"kind", "msi"}}).error(),
      "incomplete download");
  EXPECT_FALSE(programs_.last_call("cmd"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FendalCommands, a_kind_of_the_wrong_type_is_refused_with_the_argument_error) {
  begin({{"filename", "app.exe"}});
  auto refused = headless_.run_task(kelmo_fendal_install, "kelmo_fendal_install", {{"kind", 3}});
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find("kind"), std::string::npos) << refused.error();
}

TEST_F(FendalCommands, cancel_answers_null_and_deletes_the_partial_file) {
  EXPECT_EQ(call(kelmo_fendal_cancel, "kelmo_fendal_cancel"), json(nullptr));
  const std::filesystem::path file = begin({{"filename", "app.exe"}, {"total", 10}});
  ASSERT_TRUE(call(kelmo_fendal_chunk, "kelmo_fendal_chunk", {{"data", "TWFu"}}));
  EXPECT_EQ(call(kelmo_fendal_cancel, "kelmo_fendal_cancel"), json(nullptr));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(call(kelmo_fendal_chunk, "kelmo_fendal_chunk", {{"data", "TWFu"}}).error(),
            "no download in progress");
}

TEST_F(FendalCommands, the_two_families_keep_their_own_downloads) {
  begin({{"filename", "store.exe"}});
  ASSERT_TRUE(update::kelmo_update_begin(
      headless_.invoke("kelmo_update_begin", {{"filename", "self.exe"}})));
  EXPECT_EQ(call(kelmo_fendal_chunk, "kelmo_fendal_chunk", {{"data", "TWFu"}}), json(3));
  EXPECT_EQ(kelmo::testing::read_file(temp_.path() / "kelmo-fendal" / "store.exe"), "Man");
  EXPECT_EQ(std::filesystem::file_size(temp_.path() / "kelmo-update" / "self.exe"), 0u);
}

TEST_F(FendalCommands, installed_answers_the_rows_of_the_script) {
  programs_.add("powershell", 0,
                R"({"key":"k","name":"Kelmo","version":"1","location":"","icon":"C:\\K\\k.exe"})");
  EXPECT_EQ(
      headless_.run_task(kelmo_fendal_installed, "kelmo_fendal_installed"),
      json::parse(
          R"([{"key":"k","name":"Kelmo","version":"1","location":"C:\\K","icon":"C:\\K\\k.exe"}])"));
}

TEST_F(FendalCommands, launch_needs_its_path_argument) {
  auto refused = call(kelmo_fendal_launch, "kelmo_fendal_launch");
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find("path"), std::string::npos) << refused.error();
  EXPECT_EQ(call(kelmo_fendal_launch, "kelmo_fendal_launch", {{"path", "/usr/bin"}}).error(),
            "not a Kelmo program");
}

TEST_F(FendalCommands, launch_starts_the_program_and_answers_null) {
  const kelmo::testing::TestDesktop& desktop = kelmo::testing::TestDesktop::get();
  desktop.forget_opens();
  const std::filesystem::path folder = temp_.path() / "KelmoChess";
  std::filesystem::create_directories(folder);
  kelmo::testing::write_file(folder / "Chess.exe", "");
  EXPECT_EQ(call(kelmo_fendal_launch, "kelmo_fendal_launch", {{"path", folder.string()}}),
            json(nullptr));
  EXPECT_EQ(desktop.wait_for_open(), (std::vector<std::string>{(folder / "Chess.exe").string()}));
}

}  // namespace
}  // namespace kelmo::fendal
