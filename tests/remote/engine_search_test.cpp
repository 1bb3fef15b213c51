// Where the engine is looked for, in which order, and what counts as found.
#include <gtest/gtest.h>

#include "src/remote/remote_engine.hpp"
#include "tests/remote/engine_files.hpp"

namespace {

using namespace kelmo::remote;
using kelmo::remote::testing::write_engine;
using kelmo::testing::ScopedVariable;
using kelmo::testing::TempFolder;
namespace fs = std::filesystem;

struct Install {
  TempFolder temp;
  fs::path own = temp.path() / "shell";
  fs::path program_files = temp.path() / "pf";
  fs::path program_w6432 = temp.path() / "pf64";
  EnginePlaces places{own, program_files.string(), program_w6432.string()};

  fs::path beside() const { return own / "engine" / "kelmoremotedesktop.exe"; }
  fs::path under(const fs::path& root, const char* name) const {
    return root / "KelmoRemoteDesktop" / name;
  }
};

TEST(EngineSearch, tries_the_candidates_in_order) {
  Install install;
  const std::vector<fs::path> want{
      install.beside(),
      install.under(install.program_files, "KelmoRemoteDesktop.exe"),
      install.under(install.program_files, "kelmoremotedesktop.exe"),
      install.under(install.program_w6432, "KelmoRemoteDesktop.exe"),
      install.under(install.program_w6432, "kelmoremotedesktop.exe"),
  };
  EXPECT_EQ(engine_candidates(install.places), want);
  EXPECT_EQ(engine_candidates(EnginePlaces{std::nullopt, std::nullopt, "/x"}),
            (std::vector<fs::path>{"/x/KelmoRemoteDesktop/KelmoRemoteDesktop.exe",
                                   "/x/KelmoRemoteDesktop/kelmoremotedesktop.exe"}));
}

TEST(EngineSearch, finds_nothing_where_nothing_is_installed) {
  Install install;
  EXPECT_EQ(find_remote_engine(install.places), std::nullopt);
  EXPECT_EQ(find_remote_engine(EnginePlaces{}), std::nullopt);
}

TEST(EngineSearch, finds_the_engine_under_ProgramW6432_after_ProgramFiles_fails) {
  Install install;
  const fs::path engine = install.under(install.program_w6432, "kelmoremotedesktop.exe");
  write_engine(engine);
  EXPECT_EQ(find_remote_engine(install.places), engine);
}

TEST(EngineSearch, prefers_the_engine_beside_the_program) {
  Install install;
  write_engine(install.under(install.program_files, "KelmoRemoteDesktop.exe"));
  write_engine(install.under(install.program_w6432, "KelmoRemoteDesktop.exe"));
  write_engine(install.beside());
  EXPECT_EQ(find_remote_engine(install.places), install.beside());
}

TEST(EngineSearch, takes_regular_files_through_links_and_no_folders) {
  Install install;
  fs::create_directories(install.beside());  // a folder by the engine's name
  const fs::path real = install.temp.path() / "real-engine";
  write_engine(real);
  const fs::path link = install.under(install.program_files, "kelmoremotedesktop.exe");
  fs::create_directories(link.parent_path());
  fs::create_symlink(real, link);
  EXPECT_EQ(find_remote_engine(install.places), link);
}

TEST(EngineSearch, reads_its_places_from_the_environment) {
  ScopedVariable program_files("ProgramFiles", "/pf");
  ScopedVariable program_w6432("ProgramW6432", "/bad\xFF");
  const EnginePlaces places = engine_places_here();
  ASSERT_TRUE(places.own_folder);
  EXPECT_TRUE(fs::exists(*places.own_folder / "remote_tests"));
  EXPECT_EQ(places.program_files, "/pf");
  EXPECT_EQ(places.program_w6432, std::nullopt);
}

TEST(EngineCapture, answers_the_trimmed_output_or_why_the_engine_did_not_start) {
  TempFolder temp;
  const fs::path engine = temp.path() / "engine.exe";
  write_engine(engine, "\n  line one\nline two \xFF \n\n");
  EXPECT_EQ(run_engine_capture(engine, "--kelmo-info"), "line one\nline two \uFFFD");
  EXPECT_EQ(kelmo::remote::testing::last_engine_call(engine), kelmo::testing::Call{"--kelmo-info"});

  kelmo::testing::write_file(temp.path() / "not-runnable.exe", "data");
  const auto refused = run_engine_capture(temp.path() / "not-runnable.exe", "--kelmo-info");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Permission denied (os error 13)");
}

}  // namespace
