// The remote-desktop commands below their gate, with a stand-in engine at an
// install place and a stand-in powershell first on PATH.
#include <gtest/gtest.h>

#include "src/remote/remote_desktop.hpp"
#include "tests/remote/engine_files.hpp"
#include "tests/support/stand_in_programs.hpp"

namespace {

using namespace kelmo::remote;
using kelmo::remote::testing::last_engine_call;
using kelmo::remote::testing::write_engine;
using kelmo::testing::Call;
using kelmo::testing::StandInPrograms;
using kelmo::testing::TempFolder;
namespace fs = std::filesystem;

class RemoteDesktop : public ::testing::Test {
 protected:
  // Installs the engine under ProgramFiles.
  fs::path install(const std::string& output = "") {
    const fs::path engine = temp_.path() / "pf" / "KelmoRemoteDesktop" / "KelmoRemoteDesktop.exe";
    write_engine(engine, output);
    return engine;
  }

  TempFolder temp_;
  StandInPrograms programs_{StandInPrograms::Rest::system_folders};
  EnginePlaces places_{std::nullopt, (temp_.path() / "pf").string(), std::nullopt};
};

TEST_F(RemoteDesktop, info_without_an_engine_answers_not_installed) {
  EXPECT_EQ(remote_desktop_info(places_), (nlohmann::json{{"installed", false}}));
}

TEST_F(RemoteDesktop, info_answers_what_the_engine_says) {
  const fs::path engine = install("Kelmo engine\n{\"id\":\"42\",\"service\":true}\n");
  EXPECT_EQ(remote_desktop_info(places_),
            (nlohmann::json{{"id", "42"}, {"installed", true}, {"service", true}}));
  EXPECT_EQ(last_engine_call(engine), Call{"--kelmo-info"});
}

TEST_F(RemoteDesktop, new_password_runs_the_engine_with_its_option) {
  EXPECT_EQ(new_engine_password(places_).error(), "engine not installed");
  const fs::path engine = install("ignored output");
  EXPECT_EQ(new_engine_password(places_), nlohmann::json(nullptr));
  EXPECT_EQ(last_engine_call(engine), Call{"--kelmo-new-password"});
}

TEST_F(RemoteDesktop, start_installs_the_service_through_elevated_powershell) {
  programs_.add("powershell", 1);  // its exit code tells nothing
  EXPECT_EQ(start_engine_service(places_).error(), "engine not installed");
  EXPECT_FALSE(programs_.last_call("powershell"));

  const fs::path engine = install();
  EXPECT_EQ(start_engine_service(places_), nlohmann::json(nullptr));
  const std::vector<std::string> want{"-NoProfile", "-NonInteractive", "-Command",
                                      "Start-Process -FilePath '" + engine.string() +
                                          "' -ArgumentList '--install-service' -Verb RunAs "
                                          "-WindowStyle Hidden"};
  EXPECT_EQ(programs_.last_call("powershell"), want);
}

TEST_F(RemoteDesktop, set_password_checks_the_password_before_looking_for_the_engine) {
  programs_.add("powershell", 0);
  EXPECT_EQ(set_engine_password(places_, "short").error(), "bad password");
  EXPECT_EQ(set_engine_password(places_, "it's a secret").error(), "bad password");
  EXPECT_EQ(set_engine_password(places_, "long enough").error(), "engine not installed");
  EXPECT_FALSE(programs_.last_call("powershell"));
}

TEST_F(RemoteDesktop, set_password_hands_the_password_to_the_elevated_engine) {
  programs_.add("powershell", 0);
  const fs::path engine = install();
  EXPECT_EQ(set_engine_password(places_, "long enough"), nlohmann::json(nullptr));
  const auto call = programs_.last_call("powershell");
  ASSERT_TRUE(call);
  ASSERT_EQ(call->size(), 4u);
  EXPECT_EQ((*call)[2], "-Command");
  EXPECT_EQ((*call)[3], "Start-Process -FilePath '" + engine.string() +
                            "' -ArgumentList '--password','\"long enough\"' -Verb RunAs "
                            "-WindowStyle Hidden -Wait");
}

TEST_F(RemoteDesktop, a_powershell_that_cannot_start_answers_why) {
  install();
  kelmo::testing::ScopedVariable path("PATH", (temp_.path() / "empty").string());
  EXPECT_EQ(start_engine_service(places_).error(), "No such file or directory (os error 2)");
  EXPECT_EQ(set_engine_password(places_, "long enough").error(),
            "No such file or directory (os error 2)");
}

}  // namespace
