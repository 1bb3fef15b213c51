// The pty_* commands: arguments first, then the gate, which refuses in the
// build of another app before the terminal state is reached and passes in
// the Terminal build; and the start-up registration, which only a Terminal
// build makes.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "framework/headless/backend.hpp"
#include "manifest/generated_context.hpp"
#include "src/terminal/terminal_commands.hpp"
#include "src/terminal/terminal_state.hpp"
#include "tests/support/app_build.hpp"

namespace {

using namespace kelmo::terminal;

// Compared as a whole text, and also used to tell a refusal by the gate from an error about
// arguments.
constexpr const char* refusal = "terminal commands are only available in the Terminal app";

// A success becomes a text too, so a command that should have failed shows its answer in the
// mismatch, such as: answered {"id":1}.
std::string rejection(const fw::CommandResult& result) {
  return result ? "answered " + result->dump() : result.error();
}

// Each test gets its own App, which holds no terminal state until the test registers one.
class TerminalCommands : public ::testing::Test {
 protected:
  TerminalCommands()
      : app_(kelmo::generated_context(nullptr), std::make_unique<fw::HeadlessBackend>()) {}

  // Only builds the invoke; the tests hand it to a pty_* function themselves, so the name given
  // here and the function called have to match.
  fw::Invoke call(const char* command, nlohmann::json args) {
    return fw::direct_invoke(app_, command, std::move(args));
  }

  // pty_write answers once its bytes are written, from another thread.
  fw::CommandResult written(nlohmann::json args) {
    // Shared with the resolver, which may answer after the wait gave up.
    auto answer = std::make_shared<std::promise<fw::CommandResult>>();
    fw::Invoke invoke = call("pty_write", std::move(args));
    invoke.resolver =
        fw::Resolver([answer](fw::CommandResult result) { answer->set_value(result); });
    auto answered = answer->get_future();
    pty_write(std::move(invoke));
    if (answered.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      return fw::fail("no answer within 10 s");
    return answered.get();
  }

  fw::App app_;
};

// The state is registered by passing the Terminal app's address directly, although the build is
// another app's. A refusal therefore comes from the gate and not from a missing state, and next_id
// still being 0 shows that the refused spawn took no id.
TEST_F(TerminalCommands, refuse_with_the_gate_even_when_the_state_is_registered) {
  KELMO_NOT_IN_APP("terminal");
  ASSERT_TRUE(register_terminal_state_for(app_, "https://app.kelmo.io/app/terminal"));
  EXPECT_EQ(rejection(pty_spawn(call("pty_spawn", {{"shell", "/bin/sh"}}))), refusal);
  EXPECT_EQ(rejection(written({{"id", 1}, {"data", "x"}})), refusal);
  EXPECT_EQ(rejection(pty_resize(call("pty_resize", {{"id", 1}, {"cols", 80}, {"rows", 24}}))),
            refusal);
  EXPECT_EQ(rejection(pty_kill(call("pty_kill", {{"id", 1}}))), refusal);
  EXPECT_EQ(rejection(pty_shells(call("pty_shells", nlohmann::json::object()))), refusal);
  EXPECT_EQ(app_.try_state<TerminalState>()->next_id, 0u);
}

TEST_F(TerminalCommands, pass_the_gate_and_reach_the_sessions_in_the_terminal_build) {
  KELMO_ONLY_IN_APP("terminal");
  ASSERT_TRUE(register_terminal_state(app_));
  const auto spawned = pty_spawn(call("pty_spawn", {{"shell", "/bin/sh"}}));
  ASSERT_TRUE(spawned) << spawned.error();
  EXPECT_EQ(*spawned, (nlohmann::json{{"id", 1}, {"shell", "/bin/sh"}}));
  EXPECT_EQ(written({{"id", 1}, {"data", "exit\n"}}), nlohmann::json());
  // The shell has been told to exit by now, but its session stays until it is killed, so the
  // resize succeeds whether or not the shell has ended. After the kill the same call finds no
  // session.
  EXPECT_EQ(pty_resize(call("pty_resize", {{"id", 1}, {"cols", 80}, {"rows", 24}})),
            nlohmann::json());
  EXPECT_EQ(pty_kill(call("pty_kill", {{"id", 1}})), nlohmann::json());
  EXPECT_EQ(rejection(pty_resize(call("pty_resize", {{"id", 1}, {"cols", 80}, {"rows", 24}}))),
            "no such terminal");
  const auto shells = pty_shells(call("pty_shells", nlohmann::json::object()));
  ASSERT_TRUE(shells) << shells.error();
  EXPECT_FALSE(shells->at("shells").empty());
}

// No state is registered here, yet each error names its command and differs from the gate's, so
// the arguments were read first. The cases cover a wrong type, numbers out of range (70000 is
// above 65535, the largest 16-bit value, and -1 is negative) and missing arguments.
TEST_F(TerminalCommands, read_their_arguments_before_the_gate) {
  for (const auto& [command, args] : std::vector<std::pair<const char*, nlohmann::json>>{
           {"pty_spawn", {{"cols", "wide"}}},
           {"pty_spawn", {{"rows", 70000}}},
           {"pty_write", {{"id", 1}}},
           {"pty_resize", {{"id", -1}, {"cols", 80}, {"rows", 24}}},
           {"pty_kill", nlohmann::json::object()}}) {
    const fw::Invoke invoke = call(command, args);
    // A std::string makes the comparisons below compare text; two const char* would compare
    // addresses. pty_write goes through written() because it answers through its resolver.
    const std::string command_name = command;
    fw::CommandResult answer = command_name == "pty_spawn"    ? pty_spawn(invoke)
                               : command_name == "pty_write"  ? written(args)
                               : command_name == "pty_resize" ? pty_resize(invoke)
                                                              : pty_kill(invoke);
    ASSERT_FALSE(answer) << command;
    EXPECT_NE(answer.error(), refusal) << command;
    EXPECT_NE(answer.error().find(command), std::string::npos) << answer.error();
  }
}

TEST_F(TerminalCommands, null_optional_arguments_count_as_absent) {
  // The result is ignored on purpose: without a registration both calls are refused with the same
  // text, and with one both spawn.
  register_terminal_state(app_);
  // Both calls spawn (or both are refused) alike: a null names nothing.
  auto without_id = [](fw::CommandResult answer) {
    // Two successful spawns get the ids 1 and 2, so the id is dropped before the answers are
    // compared.
    if (answer) answer->erase("id");
    return rejection(answer);
  };
  EXPECT_EQ(without_id(pty_spawn(call("pty_spawn", {{"shell", nullptr}, {"cols", nullptr}}))),
            without_id(pty_spawn(call("pty_spawn", nlohmann::json::object()))));
  // Ends the two sessions of a Terminal build; in other builds there is nothing to end and the
  // refusals are discarded.
  for (int id : {1, 2}) (void)pty_kill(call("pty_kill", {{"id", id}}));
}

TEST_F(TerminalCommands, the_state_is_registered_only_for_the_terminal_app) {
  EXPECT_FALSE(register_terminal_state_for(app_, "https://app.kelmo.io/app/file-manager"));
  EXPECT_EQ(app_.try_state<TerminalState>(), nullptr);

  ASSERT_TRUE(register_terminal_state_for(app_, "https://app.kelmo.io/app/terminal"));
  const auto first = app_.try_state<TerminalState>();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->sessions.empty());
  EXPECT_EQ(first->next_id, 0u);
  // A second registration answers false and leaves the first state in place, as the unchanged
  // pointer shows; replacing it would lose the sessions it holds.
  EXPECT_FALSE(register_terminal_state_for(app_, "https://app.kelmo.io/app/terminal"));
  EXPECT_EQ(app_.try_state<TerminalState>(), first);
}

// No address is passed here, so the outcome depends on the build alone: both the answer and the
// presence of the state have to agree with it.
TEST_F(TerminalCommands, the_start_up_registration_follows_this_builds_app) {
  EXPECT_EQ(register_terminal_state(app_), kelmo::testing::built_as("terminal"));
  EXPECT_EQ(app_.try_state<TerminalState>() != nullptr, kelmo::testing::built_as("terminal"));
}

}  // namespace
