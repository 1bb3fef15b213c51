// The sysmon_* commands of this area: arguments first, then the gate, which
// in the build of another app refuses before the sampler is taken, even
// when one is there, and in the System Monitor build lets them through.
// The processes they name are always ones this test started.
#include <gtest/gtest.h>

#include "framework/headless/backend.hpp"
#include "manifest/generated_context.hpp"
#include "src/system_monitor/process_commands.hpp"
#include "src/system_monitor/sampler_state.hpp"
#include "src/system_monitor/snapshot_command.hpp"
#include "tests/support/app_build.hpp"
#include "tests/support/child_process.hpp"

namespace kelmo::system_monitor {
namespace {

constexpr const char* refusal =
    "system monitor commands are only available in the System Monitor app";

// Puts both outcomes into one string, so a single comparison covers them and a mismatch prints
// what came back. A successful null reads "answered null", which can't be mistaken for a refusal.
std::string rejection(const fw::CommandResult& result) {
  return result ? "answered " + result->dump() : result.error();
}

// Each test gets a new app, with no sampler until the test registers one.
class SystemMonitorCommands : public ::testing::Test {
 protected:
  SystemMonitorCommands()
      : app_(kelmo::generated_context(nullptr), std::make_unique<fw::HeadlessBackend>()) {}

  // The name only goes into the invocation; the test itself picks the function to run, so the two
  // must be kept in step by hand.
  fw::Invoke call(const char* command, nlohmann::json args) {
    return fw::direct_invoke(app_, command, std::move(args));
  }

  fw::App app_;
};

TEST_F(SystemMonitorCommands, refuse_with_the_gate_whether_or_not_a_sampler_is_registered) {
  KELMO_NOT_IN_APP("system-monitor");
  kelmo::testing::ChildProcess child({"sleep", "30"});
  const std::uint32_t pid = child.pid();
  // The pass without a sampler has to come first, since nothing here takes a registered one away
  // again.
  for (bool registered : {false, true}) {
    if (registered) {
      ASSERT_TRUE(register_sampler_state_for(app_, "https://app.kelmo.io/app/system-monitor"));
    }
    EXPECT_EQ(rejection(sysmon_snapshot(call("sysmon_snapshot", nlohmann::json::object()))),
              refusal);
    EXPECT_EQ(rejection(sysmon_processes(call("sysmon_processes", nlohmann::json::object()))),
              refusal);
    EXPECT_EQ(rejection(sysmon_kill(call("sysmon_kill", {{"pid", pid}, {"tree", true}}))), refusal);
    // A null tree counts as a valid argument: the answer is the gate's refusal, not a complaint
    // about "tree".
    EXPECT_EQ(rejection(sysmon_kill(call("sysmon_kill", {{"pid", pid}, {"tree", nullptr}}))),
              refusal);
    EXPECT_EQ(rejection(sysmon_priority(call("sysmon_priority", {{"pid", pid}, {"level", "low"}}))),
              refusal);
  }
  // Four kill calls named this child over the two passes, and none reached it.
  EXPECT_FALSE(child.ended());
}

TEST_F(SystemMonitorCommands, pass_the_gate_in_the_system_monitor_build) {
  KELMO_ONLY_IN_APP("system-monitor");
  ASSERT_TRUE(register_sampler_state(app_));
  const auto snapshot = sysmon_snapshot(call("sysmon_snapshot", nlohmann::json::object()));
  ASSERT_TRUE(snapshot) << snapshot.error();
  EXPECT_TRUE(snapshot->contains("cpu"));
  const auto processes = sysmon_processes(call("sysmon_processes", nlohmann::json::object()));
  ASSERT_TRUE(processes) << processes.error();
  EXPECT_EQ(processes->at("self"), static_cast<std::uint32_t>(::getpid()));

  kelmo::testing::ChildProcess child({"sleep", "30"});
  // Comes before the kill because it needs a living process. "low" only lowers the priority, which
  // an ordinary account may do to its own process.
  EXPECT_EQ(
      rejection(sysmon_priority(call("sysmon_priority", {{"pid", child.pid()}, {"level", "low"}}))),
      "answered null");
  // With "tree" left out, just the named process is asked for. The text can be compared whole
  // because nlohmann::json writes keys in sorted order and without spaces.
  EXPECT_EQ(rejection(sysmon_kill(call("sysmon_kill", {{"pid", child.pid()}}))),
            R"(answered {"asked":1,"ended":1})");
  // A signal takes effect a little after it is sent, hence the polling.
  EXPECT_TRUE(kelmo::testing::eventually([&] { return child.ended(); }));
}

struct BadArguments {
  const char* command;
  nlohmann::json args;
  // Text that the error must contain, here the name of the argument at fault.
  const char* argument;
};

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class SystemMonitorArguments : public SystemMonitorCommands,
                               public ::testing::WithParamInterface<BadArguments> {};

TEST_P(SystemMonitorArguments, are_read_before_the_gate_and_named_in_the_refusal) {
  const BadArguments& c = GetParam();
  fw::Invoke invoke = call(c.command, c.args);
  // Any command other than sysmon_kill goes to sysmon_priority, so a case for a third command
  // needs a branch here.
  auto answer =
      std::string(c.command) == "sysmon_kill" ? sysmon_kill(invoke) : sysmon_priority(invoke);
  ASSERT_FALSE(answer.has_value());
  // In the build of another app this proves the order: had the gate come first, its refusal would
  // be the answer. In the System Monitor build the gate refuses nothing, so there only the next
  // check tells something.
  EXPECT_NE(answer.error(), refusal);
  EXPECT_NE(answer.error().find(c.argument), std::string::npos) << answer.error();
}

// The calls are refused before any process is looked at; the ids name no
// process.
INSTANTIATE_TEST_SUITE_P(
    Calls, SystemMonitorArguments,
    ::testing::Values(
        BadArguments{"sysmon_kill", nlohmann::json::object(), "pid"},
        BadArguments{"sysmon_kill", {{"pid", -1}}, "pid"},
        BadArguments{
            "sysmon_kill", {{"pid", kelmo::testing::no_such_process}, {"tree", "yes"}}, "tree"},
        BadArguments{"sysmon_priority", {{"pid", kelmo::testing::no_such_process}}, "level"},
        BadArguments{"sysmon_priority", {{"pid", "12"}, {"level", "low"}}, "pid"}));

}  // namespace
}  // namespace kelmo::system_monitor
