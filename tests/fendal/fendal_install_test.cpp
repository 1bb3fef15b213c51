#include "src/fendal/fendal_install.hpp"

#include <gtest/gtest.h>

#include "src/downloads/download_transfer.hpp"
#include "tests/support/stand_in_programs.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::fendal {
namespace {

using kelmo::testing::StandInPrograms;
using Args = std::vector<std::string>;

class FendalInstall : public ::testing::Test {
 protected:
  std::filesystem::path begin(std::string_view name, std::optional<std::uint64_t> total) {
    auto path = downloads::begin_download(slot_, downloads::fendal_folder_name, name, total);
    EXPECT_TRUE(path.has_value()) << path.error();
    return path.value_or("");
  }
  void chunk(std::string_view data) {
    auto appended = downloads::append_chunk(slot_, data);
    EXPECT_TRUE(appended.has_value()) << appended.error();
  }

  kelmo::testing::SystemTempFolder temp_;
  StandInPrograms programs_{StandInPrograms::Rest::system_folders};
  downloads::FendalSlot slot_;
};

TEST_F(FendalInstall, right_after_begin_the_empty_file_is_deleted_and_taken_out) {
  const std::filesystem::path file = begin("app.exe", std::nullopt);
  EXPECT_EQ(take_complete_download(slot_).error(), "incomplete download");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(take_complete_download(slot_).error(), "no download in progress");
}

TEST_F(FendalInstall, a_short_download_is_incomplete_whatever_the_file_holds) {
  const std::filesystem::path file = begin("app.exe", 100);
  chunk("TWFu");
  EXPECT_EQ(take_complete_download(slot_).error(), "incomplete download");
  EXPECT_FALSE(std::filesystem::exists(file));

  // Bytes that the slot never counted make the file larger than `received`.
  const std::filesystem::path other = begin("other.exe", std::nullopt);
  chunk("TWFu");
  kelmo::testing::write_file(other, "Man and more");
  EXPECT_EQ(take_complete_download(slot_).error(), "incomplete download");
  EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(FendalInstall, the_install_takes_the_file_and_keeps_the_counts) {
  const std::filesystem::path file = begin("app.exe", 3);
  chunk("TWFu");
  EXPECT_EQ(take_complete_download(slot_), file);
  auto fields = slot_.lock();
  EXPECT_FALSE((*fields)->file.has_value());
  EXPECT_EQ((*fields)->received, 3u);
  EXPECT_EQ((*fields)->total, 3u);
}

TEST_F(FendalInstall, a_chunk_after_the_install_took_the_file_is_refused) {
  begin("app.exe", std::nullopt);
  chunk("TWFu");
  ASSERT_TRUE(take_complete_download(slot_).has_value());
  EXPECT_EQ(downloads::append_chunk(slot_, "TWFu").error(), "no download in progress");
}

TEST_F(FendalInstall, installer_lines_by_kind) {
  const std::filesystem::path folder = "/tmp/kelmo-fendal";
  EXPECT_EQ(
      app_installer_call(folder / "App.MSI").args,
      (Args{"/C", "start", "", "/wait", "msiexec", "/i", "/tmp/kelmo-fendal/App.MSI", "/qn"}));
  for (const char* name : {"App.exe", "App.AppImage", "app.deb"}) {
    const platform::ProgramCall call = app_installer_call(folder / name);
    EXPECT_EQ(call.program, "cmd");
    EXPECT_EQ(call.args, (Args{"/C", "start", "", "/wait", (folder / name).string(), "/S"}));
  }
}

TEST_F(FendalInstall, the_exit_code_is_answered_and_the_file_deleted) {
  programs_.add("cmd", 3);
  const std::filesystem::path file = begin("Kelmo.msi", 3);
  chunk("TWFu");
  auto taken = take_complete_download(slot_);
  ASSERT_TRUE(taken.has_value()) << taken.error();
  auto answer = run_app_installer(*taken);
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(answer->dump(), R"({"exit":3})");
  EXPECT_EQ(programs_.last_call("cmd"),
            (Args{"/C", "start", "", "/wait", "msiexec", "/i", file.string(), "/qn"}));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FendalInstall, without_cmd_the_file_stays) {
  const std::filesystem::path file = begin("app.exe", std::nullopt);
  chunk("TWFu");
  auto answer = run_app_installer(*take_complete_download(slot_));
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error(), "No such file or directory (os error 2)");
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(FendalInstall, cancel_deletes_the_partial_file_and_empties_the_slot) {
  EXPECT_TRUE(cancel_download(slot_).has_value());  // nothing in progress
  const std::filesystem::path file = begin("app.exe", 10);
  chunk("TWFu");
  EXPECT_TRUE(cancel_download(slot_).has_value());
  EXPECT_FALSE(std::filesystem::exists(file));
  {
    auto fields = slot_.lock();
    EXPECT_FALSE((*fields)->file.has_value());
    EXPECT_EQ((*fields)->total, 0u);
    EXPECT_EQ((*fields)->received, 0u);
  }
  EXPECT_EQ(downloads::append_chunk(slot_, "TWFu").error(), "no download in progress");
}

}  // namespace
}  // namespace kelmo::fendal
