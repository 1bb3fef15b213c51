// Real shells in real pseudo terminals: spawn, output as events, input,
// size, ending, ids, and the failures that use up no id.
#include <gtest/gtest.h>

#include <filesystem>

#include "src/terminal/terminal_sessions.hpp"
#include "tests/support/stand_in_programs.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/terminal/terminal_app.hpp"

namespace {

using namespace kelmo::terminal;
using kelmo::terminal::testing::TerminalApp;
using kelmo::testing::ScopedVariable;
using kelmo::testing::TempFolder;

std::uint32_t spawned_id(const fw::CommandResult& answer) {
  EXPECT_TRUE(answer.has_value()) << answer.error();
  return answer ? answer->at("id").get<std::uint32_t>() : 0;
}

SpawnRequest with_shell(const char* program) {
  SpawnRequest request;
  request.shell = program;
  return request;
}

SpawnRequest sh() { return with_shell("/bin/sh"); }

TEST(TerminalSessions, a_shell_runs_what_is_written_and_its_output_arrives_as_events) {
  TerminalApp terminal;
  const auto answer = spawn_terminal(terminal.state(), sh());
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, (nlohmann::json{{"id", 1}, {"shell", "/bin/sh"}}));

  // The echo of the typed line shows the sum unevaluated; only the shell's
  // answer holds "42x".
  EXPECT_EQ(write_terminal(terminal.state(), 1, "echo $((40+2))x\n"), nlohmann::json(nullptr));
  EXPECT_TRUE(terminal.wait_for_output(1, "42x")) << terminal.output(1);

  EXPECT_EQ(kill_terminal(terminal.state(), 1), nlohmann::json(nullptr));
  EXPECT_TRUE(terminal.wait_for_exit(1));
  EXPECT_EQ(terminal.event_names(1).back(), "pty-exit");
  EXPECT_EQ(write_terminal(terminal.state(), 1, "x").error(), "no such terminal");
}

TEST(TerminalSessions, kill_ends_a_shell_that_ignores_hangups) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  ASSERT_TRUE(write_terminal(terminal.state(), id, "trap '' HUP; echo $((5+5))z\n"));
  ASSERT_TRUE(terminal.wait_for_output(id, "10z")) << terminal.output(id);
  EXPECT_EQ(kill_terminal(terminal.state(), id), nlohmann::json(nullptr));
  EXPECT_TRUE(terminal.wait_for_exit(id));
  EXPECT_TRUE(terminal.state().sessions.empty());
}

TEST(TerminalSessions, the_shell_is_told_what_terminal_it_runs_in) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  ASSERT_TRUE(write_terminal(terminal.state(), id, "echo \"[$TERM|$COLORTERM|$TERM_PROGRAM]\"\n"));
  EXPECT_TRUE(terminal.wait_for_output(id, "[xterm-256color|truecolor|KelmoTerminal]"))
      << terminal.output(id);
}

TEST(TerminalSessions, start_at_the_default_size_and_resize_within_bounds) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  ASSERT_TRUE(write_terminal(terminal.state(), id, "stty size\n"));
  EXPECT_TRUE(terminal.wait_for_output(id, "30 100")) << terminal.output(id);

  EXPECT_EQ(resize_terminal(terminal.state(), id, 0, 1), nlohmann::json(nullptr));
  ASSERT_TRUE(write_terminal(terminal.state(), id, "stty size\n"));
  EXPECT_TRUE(terminal.wait_for_output(id, "2 10")) << terminal.output(id);

  EXPECT_EQ(resize_terminal(terminal.state(), id + 1, 80, 24).error(), "no such terminal");
}

TEST(TerminalSessions, open_at_the_size_asked_for) {
  TerminalApp terminal;
  auto request = sh();
  request.cols = 132;
  request.rows = 43;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), request));
  ASSERT_TRUE(write_terminal(terminal.state(), id, "stty size\n"));
  EXPECT_TRUE(terminal.wait_for_output(id, "43 132")) << terminal.output(id);
}

TEST(TerminalSessions, start_in_the_folder_asked_for_else_the_home_folder) {
  TempFolder temp;
  const auto work = temp.path() / "work";
  const auto home = temp.path() / "home";
  std::filesystem::create_directory(work);
  std::filesystem::create_directory(home);
  ScopedVariable user_profile("USERPROFILE", home.string());
  TerminalApp terminal;

  auto in_work = sh();
  in_work.cwd = work.string();
  const std::uint32_t first = spawned_id(spawn_terminal(terminal.state(), in_work));
  auto in_missing = sh();
  in_missing.cwd = (temp.path() / "missing").string();
  const std::uint32_t second = spawned_id(spawn_terminal(terminal.state(), in_missing));

  ASSERT_TRUE(write_terminal(terminal.state(), first, "pwd -P\n"));
  ASSERT_TRUE(write_terminal(terminal.state(), second, "pwd -P\n"));
  EXPECT_TRUE(terminal.wait_for_output(first, std::filesystem::canonical(work).string() + "\r\n"))
      << terminal.output(first);
  EXPECT_TRUE(terminal.wait_for_output(second, std::filesystem::canonical(home).string() + "\r\n"))
      << terminal.output(second);
}

TEST(TerminalSessions, a_program_that_ends_at_once_gives_one_exit_and_no_data) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), with_shell("/bin/true")));
  ASSERT_TRUE(terminal.wait_for_exit(id));
  EXPECT_EQ(terminal.event_names(id), std::vector<std::string>{"pty-exit"});
  // The session stays until it is killed.
  EXPECT_EQ(write_terminal(terminal.state(), id, ""), nlohmann::json(nullptr));
}

TEST(TerminalSessions, a_shell_that_exits_ends_its_output_with_pty_exit) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  ASSERT_TRUE(write_terminal(terminal.state(), id, "echo bye$((1+1)); exit\n"));
  ASSERT_TRUE(terminal.wait_for_exit(id));
  EXPECT_NE(terminal.output(id).find("bye2"), std::string::npos) << terminal.output(id);
}

TEST(TerminalSessions, a_failed_spawn_uses_up_no_id) {
  TempFolder temp;
  TerminalApp terminal;
  EXPECT_EQ(spawned_id(spawn_terminal(terminal.state(), sh())), 1u);

  const auto missing = spawn_terminal(terminal.state(), with_shell("/no/such/shell"));
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  {
    // powershell.exe, the default, is not to be found on this PATH.
    ScopedVariable path("PATH", temp.path().string());
    EXPECT_FALSE(spawn_terminal(terminal.state(), SpawnRequest{}));
  }
  EXPECT_EQ(spawned_id(spawn_terminal(terminal.state(), sh())), 2u);
  EXPECT_EQ(terminal.state().sessions.size(), 2u);
}

TEST(TerminalSessions, ids_wrap_from_the_largest_to_zero) {
  TerminalApp terminal;
  terminal.state().next_id = 4294967295u;
  EXPECT_EQ(spawned_id(spawn_terminal(terminal.state(), sh())), 0u);
  EXPECT_EQ(spawned_id(spawn_terminal(terminal.state(), sh())), 1u);
}

TEST(TerminalSessions, the_answer_names_the_shell_as_given_also_when_found_on_PATH) {
  TerminalApp terminal;
  const auto answer = spawn_terminal(terminal.state(), with_shell("sh"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->at("shell"), "sh");
}

TEST(TerminalSessions, killing_an_unknown_id_answers_null) {
  TerminalApp terminal;
  EXPECT_EQ(kill_terminal(terminal.state(), 7), nlohmann::json(nullptr));
  EXPECT_EQ(write_terminal(terminal.state(), 7, "x").error(), "no such terminal");
}

// Stand-ins named like the Windows shells show the arguments they get.
TEST(TerminalSessions, powershell_and_the_command_prompt_get_their_arguments) {
  kelmo::testing::StandInPrograms programs(kelmo::testing::StandInPrograms::Rest::system_folders);
  for (const char* name : {"pwsh.exe", "CMD.EXE", "bash.exe"})
    programs.add(name, "echo \"args:[$*]\"");
  TerminalApp terminal;
  const std::uint32_t pwsh = spawned_id(spawn_terminal(terminal.state(), with_shell("pwsh.exe")));
  const std::uint32_t cmd = spawned_id(spawn_terminal(terminal.state(), with_shell("CMD.EXE")));
  const std::uint32_t bash = spawned_id(spawn_terminal(terminal.state(), with_shell("bash.exe")));
  EXPECT_TRUE(terminal.wait_for_output(pwsh, "args:[-NoLogo]")) << terminal.output(pwsh);
  EXPECT_TRUE(terminal.wait_for_output(cmd, "args:[/k]")) << terminal.output(cmd);
  EXPECT_TRUE(terminal.wait_for_output(bash, "args:[]")) << terminal.output(bash);
}

TEST(TerminalSessions, output_reaches_every_window) {
  TerminalApp terminal;
  fw::WindowOptions options;
  options.label = "kelmo-battle-2";
  options.url = "app://localhost/index.html";
  auto other = terminal.app().create_window(std::move(options));
  ASSERT_TRUE(other);
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  ASSERT_TRUE(write_terminal(terminal.state(), id, "echo $((6*7))y\n"));
  ASSERT_TRUE(terminal.wait_for_output(id, "42y"));
  std::string seen;
  for (const auto& [event, payload] : fw::headless(**other).events())
    if (event == "pty-data") seen += payload["data"].get<std::string>();
  EXPECT_NE(seen.find("42y"), std::string::npos);
}

}  // namespace
