// The kelmo_rd_* commands: tasks that answer later, refused at the gate in
// the build of another app and let through in the Remote Desktop build, and
// the password argument read before the gate.
#include <gtest/gtest.h>

#include <future>

#include "framework/headless/backend.hpp"
#include "manifest/generated_context.hpp"
#include "src/remote/remote_commands.hpp"
#include "tests/remote/engine_files.hpp"
#include "tests/support/app_build.hpp"
#include "tests/support/stand_in_programs.hpp"

namespace {

using namespace kelmo::remote;

fw::CommandResult run_task(void (*command)(fw::Invoke&&), const char* name, nlohmann::json args) {
  fw::App app(kelmo::generated_context(nullptr), std::make_unique<fw::HeadlessBackend>());
  std::promise<fw::CommandResult> answered;
  fw::Invoke invoke = fw::direct_invoke(app, name, std::move(args));
  invoke.resolver = fw::Resolver([&](fw::CommandResult result) { answered.set_value(result); });
  command(std::move(invoke));
  auto answer = answered.get_future();
  if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    return fw::fail("no answer");
  return answer.get();
}

std::string rejection(const fw::CommandResult& result) {
  return result ? "answered " + result->dump() : result.error();
}

TEST(RemoteCommands, refuse_outside_the_remote_desktop_app_even_with_an_engine_installed) {
  KELMO_NOT_IN_APP("remote-desktop");
  kelmo::testing::TempFolder temp;
  kelmo::remote::testing::write_engine(
      temp.path() / "KelmoRemoteDesktop" / "KelmoRemoteDesktop.exe", "{\"service\":true}");
  kelmo::testing::ScopedVariable program_files("ProgramFiles", temp.path().string());
  const char* refusal = "not the remote-desktop app";
  EXPECT_EQ(rejection(run_task(kelmo_rd_info, "kelmo_rd_info", {})), refusal);
  EXPECT_EQ(rejection(run_task(kelmo_rd_start, "kelmo_rd_start", {})), refusal);
  EXPECT_EQ(rejection(run_task(kelmo_rd_new_password, "kelmo_rd_new_password", {})), refusal);
  EXPECT_EQ(
      rejection(run_task(kelmo_rd_set_password, "kelmo_rd_set_password", {{"password", "x"}})),
      refusal);
}

TEST(RemoteCommands, drive_the_engine_in_the_remote_desktop_build) {
  KELMO_ONLY_IN_APP("remote-desktop");
  kelmo::testing::TempFolder temp;
  kelmo::testing::StandInPrograms programs(kelmo::testing::StandInPrograms::Rest::system_folders);
  programs.add("powershell", 0);
  const auto engine = temp.path() / "KelmoRemoteDesktop" / "KelmoRemoteDesktop.exe";
  kelmo::remote::testing::write_engine(engine, "{\"service\":true,\"id\":\"7\"}");
  kelmo::testing::ScopedVariable program_files("ProgramFiles", temp.path().string());
  EXPECT_EQ(rejection(run_task(kelmo_rd_info, "kelmo_rd_info", {})),
            R"(answered {"id":"7","installed":true,"service":true})");
  EXPECT_EQ(rejection(run_task(kelmo_rd_new_password, "kelmo_rd_new_password", {})),
            "answered null");
  EXPECT_EQ(kelmo::remote::testing::last_engine_call(engine),
            kelmo::testing::Call{"--kelmo-new-password"});
  EXPECT_EQ(rejection(run_task(kelmo_rd_start, "kelmo_rd_start", {})), "answered null");
  EXPECT_EQ(
      rejection(run_task(kelmo_rd_set_password, "kelmo_rd_set_password", {{"password", "x"}})),
      "bad password");
  EXPECT_EQ(rejection(run_task(kelmo_rd_set_password, "kelmo_rd_set_password",
                               {{"password", "long enough"}})),
            "answered null");
  const auto last = programs.last_call("powershell");
  ASSERT_TRUE(last);
  EXPECT_NE(last->back().find("-ArgumentList '--password'"), std::string::npos) << last->back();
}

TEST(RemoteCommands, read_the_password_before_the_gate) {
  const auto answer = run_task(kelmo_rd_set_password, "kelmo_rd_set_password", {});
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.error(), "not the remote-desktop app");
  EXPECT_NE(answer.error().find("password"), std::string::npos) << answer.error();
}

}  // namespace
