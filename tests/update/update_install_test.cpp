#include "src/update/update_install.hpp"

#include <gtest/gtest.h>

#include "src/downloads/download_transfer.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/stand_in_programs.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::update {
namespace {

using kelmo::testing::StandInPrograms;
using Args = std::vector<std::string>;

class UpdateInstall : public ::testing::Test {
 protected:
  std::string download(std::string_view name, std::string_view data,
                       std::optional<std::uint64_t> total) {
    auto path = downloads::begin_download(slot_, downloads::update_folder_name, name, total);
    EXPECT_TRUE(path.has_value()) << path.error();
    auto appended = downloads::append_chunk(slot_, data);
    EXPECT_TRUE(appended.has_value()) << appended.error();
    return path.value_or("");
  }

  kelmo::testing::SystemTempFolder temp_;
  StandInPrograms programs_{StandInPrograms::Rest::system_folders};
  downloads::UpdateSlot slot_;
};

TEST_F(UpdateInstall, nothing_begun_is_refused) {
  EXPECT_EQ(start_update_installer(slot_).error(), "no download in progress");
}

TEST_F(UpdateInstall, empty_or_short_file_is_incomplete_and_kept) {
  programs_.add("cmd", 0);
  auto path = downloads::begin_download(slot_, downloads::update_folder_name, "a.exe", 3);
  EXPECT_EQ(start_update_installer(slot_).error(), "incomplete download");

  // Bytes that reached the file without being counted leave it larger than
  // `received`.
  kelmo::testing::write_file(*path, "xyz");
  EXPECT_EQ(start_update_installer(slot_).error(), "incomplete download");
  EXPECT_TRUE(std::filesystem::exists(*path));
  EXPECT_TRUE((*slot_.lock())->file.has_value());
  EXPECT_FALSE(programs_.last_call("cmd"));
}

TEST_F(UpdateInstall, announced_total_must_match) {
  programs_.add("cmd", 0);
  download("a.exe", "TWFu", 100);
  EXPECT_EQ(start_update_installer(slot_).error(), "size mismatch");
  EXPECT_FALSE(programs_.last_call("cmd"));
}

TEST_F(UpdateInstall, windows_installers_start_through_cmd_with_the_update_switches) {
  programs_.add("cmd", 0);
  for (const char* name : {"Kelmo-Setup.EXE", "kelmo.Msi"}) {
    const std::string path = download(name, "TWFu", 3);
    auto started = start_update_installer(slot_);
    ASSERT_TRUE(started.has_value()) << started.error();
    EXPECT_EQ(*started, path);
    EXPECT_EQ(programs_.wait_for_call("cmd"),
              (Args{"/C", "start", "", path, "/S", "/UPDATE", "/R"}));
    programs_.forget_calls("cmd");
  }
}

TEST_F(UpdateInstall, no_total_skips_the_size_test_and_the_slot_stays) {
  programs_.add("xdg-open", 0);
  const std::string path = download("kelmo.deb", "TWFu", std::nullopt);
  ASSERT_TRUE(start_update_installer(slot_).has_value());
  EXPECT_EQ(programs_.wait_for_call("xdg-open"), (Args{path}));
  auto fields = slot_.lock();
  EXPECT_EQ((*fields)->file, std::filesystem::path(path));
  EXPECT_EQ((*fields)->received, 3u);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(UpdateInstall, an_appimage_runs_as_itself) {
  const std::filesystem::path marker = temp_.path() / "ran";
  // "#!/bin/sh\necho ran > $KELMO_TEST_MARKER\n" as base64.
  kelmo::testing::ScopedVariable marker_env("KELMO_TEST_MARKER", marker.string());
  download("Kelmo.APPIMAGE", "IyEvYmluL3NoCmVjaG8gcmFuID4gJEtFTE1PX1RFU1RfTUFSS0VSCg==", 40);
  ASSERT_TRUE(start_update_installer(slot_).has_value());
  ASSERT_TRUE(kelmo::testing::eventually([&] { return std::filesystem::exists(marker); }));
  EXPECT_EQ(kelmo::testing::read_file(marker), "ran\n");
}

TEST_F(UpdateInstall, launch_table_by_file_name) {
  const std::filesystem::path folder = "/tmp/kelmo-update";
  EXPECT_EQ(update_installer_call(folder / "x.eXe").program, "cmd");
  EXPECT_EQ(update_installer_call(folder / "x.appImage").program, (folder / "x.appImage").string());
  EXPECT_TRUE(update_installer_call(folder / "x.appImage").args.empty());
  for (const char* name : {"x.deb", "x", "x.exe.zip"}) {
    const platform::ProgramCall call = update_installer_call(folder / name);
    EXPECT_EQ(call.program, "xdg-open") << name;
    EXPECT_EQ(call.args, Args{(folder / name).string()});
  }
}

TEST_F(UpdateInstall, a_program_that_cannot_start_answers_the_prefix_and_system_text) {
  download("a.exe", "TWFu", std::nullopt);  // no "cmd" on this PATH
  EXPECT_EQ(start_update_installer(slot_).error(),
            "Failed to start installer: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace kelmo::update
