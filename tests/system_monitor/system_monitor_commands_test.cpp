// The sysmon_* commands of this area in this build: arguments first, then the
// gate, which refuses before the sampler is taken, even when one is there.
#include <gtest/gtest.h>

#include "framework/core/headless.hpp"
#include "manifest/generated_context.hpp"
#include "src/system_monitor/process_commands.hpp"
#include "src/system_monitor/sampler_state.hpp"
#include "src/system_monitor/snapshot_command.hpp"

namespace kelmo::system_monitor {
namespace {

constexpr const char* refusal =
    "system monitor commands are only available in the System Monitor app";

class SystemMonitorCommands : public ::testing::Test {
 protected:
  SystemMonitorCommands()
      : app_(kelmo::generated_context(nullptr), std::make_unique<fw::HeadlessBackend>()) {}

  fw::Invoke call(const char* command, nlohmann::json args) {
    return fw::direct_invoke(app_, command, std::move(args));
  }

  fw::App app_;
};

TEST_F(SystemMonitorCommands, refuse_with_the_gate_whether_or_not_a_sampler_is_registered) {
  for (bool registered : {false, true}) {
    if (registered) {
      ASSERT_TRUE(register_sampler_state_for(app_, "https://app.kelmo.io/app/system-monitor"));
    }
    EXPECT_EQ(sysmon_snapshot(call("sysmon_snapshot", nlohmann::json::object())).error(), refusal);
    EXPECT_EQ(sysmon_processes(call("sysmon_processes", nlohmann::json::object())).error(),
              refusal);
    EXPECT_EQ(sysmon_kill(call("sysmon_kill", {{"pid", 1234}, {"tree", true}})).error(), refusal);
    EXPECT_EQ(sysmon_kill(call("sysmon_kill", {{"pid", 1234}, {"tree", nullptr}})).error(),
              refusal);
    EXPECT_EQ(sysmon_priority(call("sysmon_priority", {{"pid", 1234}, {"level", "low"}})).error(),
              refusal);
  }
}

struct BadArguments {
  const char* command;
  nlohmann::json args;
  const char* argument;
};

class SystemMonitorArguments : public SystemMonitorCommands,
                               public ::testing::WithParamInterface<BadArguments> {};

TEST_P(SystemMonitorArguments, are_read_before_the_gate_and_named_in_the_refusal) {
  const BadArguments& c = GetParam();
  fw::Invoke invoke = call(c.command, c.args);
  auto answer =
      std::string(c.command) == "sysmon_kill" ? sysmon_kill(invoke) : sysmon_priority(invoke);
  ASSERT_FALSE(answer.has_value());
  EXPECT_NE(answer.error(), refusal);
  EXPECT_NE(answer.error().find(c.argument), std::string::npos) << answer.error();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SystemMonitorArguments,
    ::testing::Values(BadArguments{"sysmon_kill", nlohmann::json::object(), "pid"},
                      BadArguments{"sysmon_kill", {{"pid", -1}}, "pid"},
                      BadArguments{"sysmon_kill", {{"pid", 12}, {"tree", "yes"}}, "tree"},
                      BadArguments{"sysmon_priority", {{"pid", 12}}, "level"},
                      BadArguments{"sysmon_priority", {{"pid", "12"}, {"level", "low"}}, "pid"}));

}  // namespace
}  // namespace kelmo::system_monitor
