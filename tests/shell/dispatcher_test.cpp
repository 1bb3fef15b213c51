/*
 * Checks how the shell routes a command by name and how each app's command family refuses calls in
 * the build of another app. Calls go through a ShellApp with a local page open, or straight to
 * command_dispatcher where only the match of the name matters. The outcome depends on the app this
 * binary was built as, so some tests ask for the built app and choose their expectation, or the
 * command itself, by it. Refusals are compared as whole sentences.
 */
#include "src/main/dispatcher.hpp"

#include <gtest/gtest.h>

#include <set>

#include "manifest/permissions.hpp"
#include "shell_app.hpp"
#include "tests/support/app_build.hpp"
#include "tests/support/child_process.hpp"

namespace kelmo::shell {
namespace {

using testing::ShellApp;

// Folds both outcomes into one string, so that a call which was wrongly let through shows its
// answer in the failure message instead of reading a missing error.
std::string rejection(const fw::CommandResult& result) {
  return result ? "answered " + result->dump() : result.error();
}

const std::string file_manager = "file commands are only available in the File Manager app";
const std::string sysmon = "system monitor commands are only available in the System Monitor app";
const std::string terminal = "terminal commands are only available in the Terminal app";
const std::string remote = "not the remote-desktop app";

TEST(Dispatcher, takes_only_exact_names) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  // A name the table holds reaches its family, which answers or, in the
  // build of another app, refuses at its gate.
  const auto roots = shell.call({.command = "fm_roots"});
  if (kelmo::testing::built_as("file-manager"))
    EXPECT_TRUE(roots.has_value()) << roots.error();
  else
    EXPECT_EQ(rejection(roots), file_manager);
  // Near misses of real names: other case, a blank at either end, a letter missing or added. They
  // would catch a lookup that trims, folds case or matches by prefix.
  for (const std::string name : {"FM_ROOTS", "fm_roots ", "fm_root", " fm_roots", "fm_rootsx",
                                 "tts_availabl", "kelmo_signin_forget_here_"}) {
    fw::Invoke invoke;
    invoke.command = name;
    EXPECT_FALSE(command_dispatcher(invoke)) << name;
  }
}

TEST(Dispatcher, names_the_manifest_grants_but_the_shell_lacks_are_not_found) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  for (const std::string name : {"lumo_devtools", "lumo_private_window", "lumo_set_options"}) {
    // The whole message is compared, so these names must fail as unknown commands and not at some
    // family's gate.
    EXPECT_EQ(rejection(shell.call({.command = name})), "Command " + name + " not found");
  }
}

TEST(Dispatcher, serves_every_own_command_but_the_three_left_out) {
  std::set<std::string> expected;
  for (const std::string& name : kelmo::own_commands()) {
    // Leaves out by prefix, so another own command starting with "lumo_" would be left out here as
    // well.
    if (!name.starts_with("lumo_")) expected.insert(name);
  }
  std::set<std::string> served;
  for (std::string_view name : dispatched_command_names()) {
    // A set hides duplicates, so the result of emplace is checked to catch a name listed twice.
    EXPECT_TRUE(served.emplace(name).second) << "twice: " << name;
    fw::Invoke invoke;
    // The added underscore gives an unknown name that begins with a real one, which tests for
    // exact matching without running the command.
    invoke.command = std::string(name) + "_";
    EXPECT_FALSE(command_dispatcher(invoke)) << invoke.command;
  }
  EXPECT_EQ(served, expected);
  // Fixed on purpose: adding or removing a command in both lists keeps the sets equal, but still
  // has to be confirmed here.
  EXPECT_EQ(served.size(), 53u);
}

struct RefusalCase {
  const char* command;
  nlohmann::json args;
  // The app whose family the command belongs to, and its gate's sentence.
  const char* app;
  std::string answer;
};

class GateRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GateRefusals, answer_their_family_sentence_in_the_build_of_another_app) {
  // In the build of the family's own app the gate lets the command pass, so there is no refusal to
  // compare.
  KELMO_NOT_IN_APP(GetParam().app);
  ShellApp shell;
  shell.open("main", testing::local_index);
  nlohmann::json args = GetParam().args;
  // The commands that act on a process name one this test started, so that
  // a gate that let them through would touch nothing else.
  kelmo::testing::ChildProcess child({"sleep", "30"});
  // The "child" text in the cases only marks the place. It must become a number, because arguments
  // are read before the gate and a pid given as text would be refused for its type instead.
  if (args.contains("pid")) args["pid"] = child.pid();
  EXPECT_EQ(rejection(shell.call({.command = GetParam().command, .args = args})),
            GetParam().answer);
  // The child sleeps for 30 seconds, far longer than the call takes, so an early end would mean
  // that a refused command had acted on it.
  EXPECT_FALSE(child.ended());
}

// The last argument names each case after its command. GoogleTest needs these names to be unique
// and made of letters, digits and underscores, so a command can be listed only once.
INSTANTIATE_TEST_SUITE_P(
    Cases, GateRefusals,
    ::testing::Values(
        RefusalCase{"fm_roots", nlohmann::json::object(), "file-manager", file_manager},
        RefusalCase{"fm_list", {{"path", "/"}}, "file-manager", file_manager},
        RefusalCase{"sysmon_processes", nlohmann::json::object(), "system-monitor", sysmon},
        RefusalCase{"sysmon_snapshot", nlohmann::json::object(), "system-monitor", sysmon},
        RefusalCase{"sysmon_startup", nlohmann::json::object(), "system-monitor", sysmon},
        RefusalCase{"sysmon_services", nlohmann::json::object(), "system-monitor", sysmon},
        RefusalCase{"sysmon_gpus", nlohmann::json::object(), "system-monitor", sysmon},
        RefusalCase{"sysmon_app_windows", nlohmann::json::object(), "system-monitor", sysmon},
        RefusalCase{"sysmon_kill", {{"pid", "child"}}, "system-monitor", sysmon},
        RefusalCase{
            "sysmon_priority", {{"pid", "child"}, {"level", "high"}}, "system-monitor", sysmon},
        RefusalCase{"sysmon_run", {{"cmd", "notepad"}}, "system-monitor", sysmon},
        RefusalCase{"pty_shells", nlohmann::json::object(), "terminal", terminal},
        RefusalCase{"pty_spawn", nlohmann::json::object(), "terminal", terminal},
        RefusalCase{"pty_write", {{"id", 1}, {"data", "ls\r"}}, "terminal", terminal},
        RefusalCase{"pty_resize", {{"id", 1}, {"cols", 80}, {"rows", 24}}, "terminal", terminal},
        RefusalCase{"pty_kill", {{"id", 1}}, "terminal", terminal},
        RefusalCase{"kelmo_rd_info", nlohmann::json::object(), "remote-desktop", remote},
        RefusalCase{"kelmo_rd_start", nlohmann::json::object(), "remote-desktop", remote},
        RefusalCase{"kelmo_rd_new_password", nlohmann::json::object(), "remote-desktop", remote},
        RefusalCase{"kelmo_rd_set_password", {{"password", "12345678"}}, "remote-desktop", remote}),
    [](const auto& info) { return std::string(info.param.command); });

// In each build one family passes its gate; a command of it that needs no
// managed state and starts nothing harmful answers through the dispatcher.
TEST(GatePasses, for_the_family_of_this_builds_app) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  const std::string app(kelmo::testing::built_app());
  // The last branch stands for the file manager.
  const std::string command = app == "terminal"         ? "pty_shells"
                              : app == "system-monitor" ? "sysmon_services"
                              : app == "remote-desktop" ? "kelmo_rd_info"
                                                        : "fm_roots";
  const auto answer = shell.call({.command = command});
  EXPECT_TRUE(answer.has_value()) << command << ": " << answer.error();
}

TEST(GateRefusals, arguments_are_read_before_the_gate) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  // A missing or mistyped argument is the reader's refusal, which names
  // the argument; the family's sentence comes only after it.
  for (const auto& [command, args] : std::vector<std::pair<std::string, nlohmann::json>>{
           {"pty_write", {{"id", 1}}},
           {"sysmon_kill", {{"pid", "1"}}},
           {"sysmon_run", nlohmann::json::object()},
           {"kelmo_rd_set_password", {{"password", 8}}}}) {
    // Each case breaks one argument: "data" is missing, the pid is text, "cmd" is missing, the
    // password is a number. This holds in every build, as the call fails before it matters whether
    // the gate would pass.
    const std::string answer = rejection(shell.call({.command = command, .args = args}));
    EXPECT_NE(answer, sysmon) << command;
    EXPECT_NE(answer, terminal) << command;
    EXPECT_NE(answer, remote) << command;
    // The reader's message carries the command's name, which none of the family sentences does.
    EXPECT_NE(answer.find(command), std::string::npos) << answer;
  }
}

}  // namespace
}  // namespace kelmo::shell
