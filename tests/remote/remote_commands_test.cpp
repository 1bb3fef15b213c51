// The kelmo_rd_* commands in this build: tasks that answer later, with the
// gate's refusal, and the password argument read before the gate.
#include <gtest/gtest.h>

#include <future>

#include "framework/core/headless.hpp"
#include "manifest/generated_context.hpp"
#include "src/remote/remote_commands.hpp"
#include "tests/remote/engine_files.hpp"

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

TEST(RemoteCommands, refuse_outside_the_remote_desktop_app_even_with_an_engine_installed) {
  kelmo::testing::TempFolder temp;
  kelmo::remote::testing::write_engine(
      temp.path() / "KelmoRemoteDesktop" / "KelmoRemoteDesktop.exe", "{\"service\":true}");
  kelmo::testing::ScopedEnv program_files("ProgramFiles", temp.path().string());
  const char* refusal = "not the remote-desktop app";
  EXPECT_EQ(run_task(kelmo_rd_info, "kelmo_rd_info", {}).error(), refusal);
  EXPECT_EQ(run_task(kelmo_rd_start, "kelmo_rd_start", {}).error(), refusal);
  EXPECT_EQ(run_task(kelmo_rd_new_password, "kelmo_rd_new_password", {}).error(), refusal);
  EXPECT_EQ(run_task(kelmo_rd_set_password, "kelmo_rd_set_password", {{"password", "x"}}).error(),
            refusal);
}

TEST(RemoteCommands, read_the_password_before_the_gate) {
  const auto answer = run_task(kelmo_rd_set_password, "kelmo_rd_set_password", {});
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.error(), "not the remote-desktop app");
  EXPECT_NE(answer.error().find("password"), std::string::npos) << answer.error();
}

}  // namespace
