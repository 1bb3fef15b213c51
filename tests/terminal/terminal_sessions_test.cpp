// Real shells in real pseudo terminals: spawn, output as events, input,
// size, ending, ids, and the failures that use up no id.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "src/terminal/terminal_sessions.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/stand_in_programs.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/terminal/terminal_app.hpp"

namespace {

using namespace kelmo::terminal;
using kelmo::terminal::testing::TerminalApp;
using kelmo::testing::ScopedVariable;
using kelmo::testing::TempFolder;

// Uses EXPECT because ASSERT returns without a value, which a function with a result can't do.
// After a failure the test goes on with id 0, which is also a real id once the ids have wrapped.
std::uint32_t spawned_id(const fw::CommandResult& answer) {
  EXPECT_TRUE(answer.has_value()) << answer.error();
  return answer ? answer->at("id").get<std::uint32_t>() : 0;
}

// Names only the program; size and folder keep the request's defaults.
SpawnRequest with_shell(const char* program) {
  SpawnRequest request;
  request.shell = program;
  return request;
}

SpawnRequest sh() { return with_shell("/bin/sh"); }

TEST(TerminalSessions, a_shell_runs_what_is_written_and_its_output_arrives_as_events) {
  TerminalApp terminal;
  // The session functions are called directly, without the pty_* commands. The first id is 1
  // because next_id starts at 0 and is raised before use.
  const auto answer = spawn_terminal(terminal.state(), sh());
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, (nlohmann::json{{"id", 1}, {"shell", "/bin/sh"}}));

  // The echo of the typed line shows the sum unevaluated; only the shell's
  // answer holds "42x".
  EXPECT_EQ(terminal.write(1, "echo $((40+2))x\n"), nlohmann::json(nullptr));
  EXPECT_TRUE(terminal.wait_for_output(1, "42x")) << terminal.output(1);

  EXPECT_EQ(kill_terminal(terminal.state(), 1), nlohmann::json(nullptr));
  EXPECT_TRUE(terminal.wait_for_exit(1));
  EXPECT_EQ(terminal.event_names(1).back(), "pty-exit");
  // The kill removed the session, so the id is unknown to later writes.
  EXPECT_EQ(terminal.write(1, "x"), fw::fail("no such terminal"));
}

// The shell runs its commands in order, so seeing "10z" (5+5 and a z) proves that the trap was set
// before the kill. Without that wait, the kill could reach a shell that still obeys hang-ups.
TEST(TerminalSessions, kill_ends_a_shell_that_ignores_hangups) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  ASSERT_TRUE(terminal.write(id, "trap '' HUP; echo $((5+5))z\n"));
  ASSERT_TRUE(terminal.wait_for_output(id, "10z")) << terminal.output(id);
  EXPECT_EQ(kill_terminal(terminal.state(), id), nlohmann::json(nullptr));
  EXPECT_TRUE(terminal.wait_for_exit(id));
  EXPECT_TRUE(terminal.state().sessions.empty());
}

TEST(TerminalSessions, the_shell_is_told_what_terminal_it_runs_in) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  // The echo of the typed line shows the variable names; only the shell's own output holds their
  // values, so the match can't come from the echo.
  ASSERT_TRUE(terminal.write(id, "echo \"[$TERM|$COLORTERM|$TERM_PROGRAM]\"\n"));
  EXPECT_TRUE(terminal.wait_for_output(id, "[xterm-256color|truecolor|KelmoTerminal]"))
      << terminal.output(id);
}

// stty prints rows before columns while resize_terminal takes columns first. The default of 100
// columns by 30 rows therefore reads "30 100", and asking for 0 columns and 1 row is raised to 10
// columns and 2 rows, read as "2 10". The earlier "30 100" does not contain that text, so the
// second wait can't be met by old output.
TEST(TerminalSessions, start_at_the_default_size_and_resize_within_bounds) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  ASSERT_TRUE(terminal.write(id, "stty size\n"));
  EXPECT_TRUE(terminal.wait_for_output(id, "30 100")) << terminal.output(id);

  EXPECT_EQ(resize_terminal(terminal.state(), id, 0, 1), nlohmann::json(nullptr));
  ASSERT_TRUE(terminal.write(id, "stty size\n"));
  EXPECT_TRUE(terminal.wait_for_output(id, "2 10")) << terminal.output(id);

  EXPECT_EQ(resize_terminal(terminal.state(), id + 1, 80, 24).error(), "no such terminal");
}

TEST(TerminalSessions, open_at_the_size_asked_for) {
  TerminalApp terminal;
  auto request = sh();
  request.cols = 132;
  request.rows = 43;
  // 132 columns and 43 rows come back from stty as "43 132".
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), request));
  ASSERT_TRUE(terminal.write(id, "stty size\n"));
  EXPECT_TRUE(terminal.wait_for_output(id, "43 132")) << terminal.output(id);
}

TEST(TerminalSessions, start_in_the_folder_asked_for_else_the_home_folder) {
  TempFolder temp;
  const auto work = temp.path() / "work";
  const auto home = temp.path() / "home";
  std::filesystem::create_directory(work);
  std::filesystem::create_directory(home);
  // Set before the sessions start, as the fallback folder is looked up through it. Being declared
  // before the TerminalApp, the variable and the folders also outlast it, so the shells have ended
  // before either goes away.
  ScopedVariable user_profile("USERPROFILE", home.string());
  TerminalApp terminal;

  auto in_work = sh();
  in_work.cwd = work.string();
  const std::uint32_t first = spawned_id(spawn_terminal(terminal.state(), in_work));
  // A folder that does not exist is no error: the shell starts in the home folder instead.
  auto in_missing = sh();
  in_missing.cwd = (temp.path() / "missing").string();
  const std::uint32_t second = spawned_id(spawn_terminal(terminal.state(), in_missing));

  ASSERT_TRUE(terminal.write(first, "pwd -P\n"));
  ASSERT_TRUE(terminal.write(second, "pwd -P\n"));
  // pwd -P prints the path with symbolic links resolved, so the expected path is made canonical as
  // well. The terminal turns the newline into "\r\n", and including it in the match makes sure the
  // path ends there.
  EXPECT_TRUE(terminal.wait_for_output(first, std::filesystem::canonical(work).string() + "\r\n"))
      << terminal.output(first);
  EXPECT_TRUE(terminal.wait_for_output(second, std::filesystem::canonical(home).string() + "\r\n"))
      << terminal.output(second);
}

// /bin/true prints nothing, so the whole event list of the session must be the one exit.
TEST(TerminalSessions, a_program_that_ends_at_once_gives_one_exit_and_no_data) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), with_shell("/bin/true")));
  ASSERT_TRUE(terminal.wait_for_exit(id));
  EXPECT_EQ(terminal.event_names(id), std::vector<std::string>{"pty-exit"});
  // The session stays until it is killed.
  EXPECT_EQ(terminal.write(id, ""), nlohmann::json(nullptr));
}

// The wait ends only when the exit is the last event, so the output read afterwards is complete.
// The echoed line holds the unevaluated sum; "bye2" is printed by the shell.
TEST(TerminalSessions, a_shell_that_exits_ends_its_output_with_pty_exit) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  ASSERT_TRUE(terminal.write(id, "echo bye$((1+1)); exit\n"));
  ASSERT_TRUE(terminal.wait_for_exit(id));
  EXPECT_NE(terminal.output(id).find("bye2"), std::string::npos) << terminal.output(id);
}

// The ids run 1, failure, failure, 2: an id is taken only by a spawn that succeeds, and a failed
// one leaves no session behind, hence the size of 2.
TEST(TerminalSessions, a_failed_spawn_uses_up_no_id) {
  TempFolder temp;
  TerminalApp terminal;
  EXPECT_EQ(spawned_id(spawn_terminal(terminal.state(), sh())), 1u);

  const auto missing = spawn_terminal(terminal.state(), with_shell("/no/such/shell"));
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  {
    // The login shell, the default, is not to be found on this PATH.
    ScopedVariable shell("SHELL", "no-such-shell");
    // The folder is empty, so a bare program name can't be found. Both variables are restored at
    // the end of the block, before the next spawn.
    ScopedVariable path("PATH", temp.path().string());
    EXPECT_FALSE(spawn_terminal(terminal.state(), SpawnRequest{}));
  }
  EXPECT_EQ(spawned_id(spawn_terminal(terminal.state(), sh())), 2u);
  EXPECT_EQ(terminal.state().sessions.size(), 2u);
}

// next_id holds the id given last. 4294967295 is the largest 32-bit value, so adding 1 wraps to 0,
// and the spawn after that gets 1.
TEST(TerminalSessions, ids_wrap_from_the_largest_to_zero) {
  TerminalApp terminal;
  terminal.state().next_id = 4294967295u;
  EXPECT_EQ(spawned_id(spawn_terminal(terminal.state(), sh())), 0u);
  EXPECT_EQ(spawned_id(spawn_terminal(terminal.state(), sh())), 1u);
}

TEST(TerminalSessions, with_no_shell_asked_the_login_shell_runs) {
  TempFolder temp;
  const auto login = temp.path() / "my shell";
  kelmo::testing::write_file(login, "#!/bin/sh\necho \"login:[$0][$*]\"\n");
  // The script needs the execute permission to be started as a program.
  std::filesystem::permissions(login, std::filesystem::perms::owner_all);
  ScopedVariable shell("SHELL", login.string());
  TerminalApp terminal;
  const auto answer = spawn_terminal(terminal.state(), SpawnRequest{});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->at("shell"), login.string());
  EXPECT_TRUE(terminal.wait_for_output(1, "login:[" + login.string() + "][]"))
      << terminal.output(1);
}

// The path found by the search is not reported: "sh" stays "sh" and does not become a full path.
TEST(TerminalSessions, the_answer_names_the_shell_as_given_also_when_found_on_PATH) {
  TerminalApp terminal;
  const auto answer = spawn_terminal(terminal.state(), with_shell("sh"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->at("shell"), "sh");
}

// A kill may be repeated or come late without an error, whereas a write to an unknown id fails.
TEST(TerminalSessions, killing_an_unknown_id_answers_null) {
  TerminalApp terminal;
  EXPECT_EQ(kill_terminal(terminal.state(), 7), nlohmann::json(nullptr));
  EXPECT_EQ(terminal.write(7, "x"), fw::fail("no such terminal"));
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
  // The constructor subscribes only "main", so the second window has to listen for itself.
  ASSERT_TRUE(terminal.listen("kelmo-battle-2", "pty-data"));
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  ASSERT_TRUE(terminal.write(id, "echo $((6*7))y\n"));
  ASSERT_TRUE(terminal.wait_for_output(id, "42y"));
  // The pieces are joined before the search because "42y" may be split over two events. The wait
  // above watches the first window only, so the event must have reached this one by then.
  std::string seen;
  for (const auto& [document, event, payload] : fw::headless(**other).events())
    if (event == "pty-data") seen += payload["data"].get<std::string>();
  EXPECT_NE(seen.find("42y"), std::string::npos);
}

// The number in the output right after `label`, such as the id of a job a
// shell started; 0 when there is none.
pid_t number_after(const std::string& output, const std::string& label) {
  // Takes the last occurrence of the label. atoi stops at the first character that is no digit, so
  // "job=123:done" gives 123.
  const std::size_t at = output.rfind(label);
  if (at == std::string::npos) return 0;
  return static_cast<pid_t>(std::atoi(output.c_str() + at + label.size()));
}

TEST(TerminalSessions, kill_ends_the_whole_session_even_a_job_that_ignores_hangups) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  // Under job control the job has a process group of its own; it ignores
  // the hang-up and keeps printing. (The quotes keep the echo of the typed
  // line from reading as the output.)
  ASSERT_TRUE(terminal.write(id,
                             "set -m; (trap '' HUP; while :; do echo ti''ck; sleep 0.05; done) &"
                             " echo jo''b=$!:do''ne\n"));
  // The loop starts after the trap in the same subshell, so a "tick" proves that the job already
  // ignores hang-ups.
  ASSERT_TRUE(terminal.wait_for_output(id, "tick")) << terminal.output(id);
  // Output arrives in pieces and could break off within the digits; the ":done" behind the number
  // shows that all of it is there.
  ASSERT_TRUE(terminal.wait_for_output(id, ":done")) << terminal.output(id);
  const pid_t job_id = number_after(terminal.output(id), "job=");
  ASSERT_GT(job_id, 0) << terminal.output(id);
  // Taken while the shell, the job's parent, runs: the id is the job's.
  const kelmo::testing::HeldProcess job(static_cast<std::uint32_t>(job_id));

  EXPECT_EQ(kill_terminal(terminal.state(), id), nlohmann::json(nullptr));
  // The session's last event: its reader sends nothing after it.
  ASSERT_TRUE(terminal.wait_for_exit(id));
  // The end of the job is polled for, as it need not be visible at the moment the exit event
  // arrives.
  EXPECT_TRUE(kelmo::testing::eventually([&] { return job.ended(); }));
  const auto names = terminal.event_names(id);
  EXPECT_EQ(std::count(names.begin(), names.end(), "pty-exit"), 1);
  EXPECT_EQ(names.back(), "pty-exit");
}

// Two sessions run side by side: one is given more input than its terminal takes while its program
// sleeps, and the other has to be answered in the meantime.
TEST(TerminalSessions, a_stalled_write_holds_up_nothing_else_and_writes_keep_their_order) {
  TerminalApp terminal;
  const std::uint32_t slow = spawned_id(spawn_terminal(terminal.state(), sh()));
  const std::uint32_t other = spawned_id(spawn_terminal(terminal.state(), sh()));
  // With echo off the paste does not come back as output, so the count printed by wc stands out.
  // The sleep leaves the input unread for 4 s, after which wc reads it up to the end of input.
  ASSERT_TRUE(terminal.write(slow, "stty -echo; echo ready; sleep 4; wc -c\n"));
  ASSERT_TRUE(terminal.wait_for_output(slow, "ready"));

  // Far more than the terminal holds while its program does not read: the
  // paste waits for the sleep to end; the end of input typed after it goes
  // after it, so that wc counts every byte.
  const std::string line = std::string(63, 'a') + "\n";
  // Each line has 64 bytes, so 3200 of them make exactly 204800 bytes, the number wc must print.
  // The paste ends in a newline, which puts the \x04 at the start of a line, where the terminal
  // takes it as the end of input.
  std::string paste;
  while (paste.size() < 200 * 1024) paste += line;
  std::promise<fw::CommandResult> pasted;
  std::promise<fw::CommandResult> ended_input;
  terminal.write_then(slow, paste, [&](fw::CommandResult r) { pasted.set_value(r); });
  terminal.write_then(slow, "\x04", [&](fw::CommandResult r) { ended_input.set_value(r); });

  // Another session is answered meanwhile.
  EXPECT_EQ(terminal.write(other, "echo $((2+3))b\n"), nlohmann::json(nullptr));
  auto paste_done = pasted.get_future();
  // A wait of zero only asks: the paste must still be pending although the other session's later
  // write has been answered.
  EXPECT_EQ(paste_done.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  EXPECT_TRUE(terminal.wait_for_output(other, "5b"));

  // 10 s leaves room for the rest of the 4 s sleep and for the paste itself.
  ASSERT_EQ(paste_done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(paste_done.get(), nlohmann::json(nullptr));
  EXPECT_EQ(ended_input.get_future().get(), nlohmann::json(nullptr));
  EXPECT_TRUE(terminal.wait_for_output(slow, std::to_string(paste.size()) + "\r\n"))
      << terminal.output(slow);
}

TEST(TerminalSessions, kill_fails_the_writes_not_yet_done) {
  TerminalApp terminal;
  const std::uint32_t id = spawned_id(spawn_terminal(terminal.state(), sh()));
  // The sleep lasts far longer than the test needs, so the paste can't finish before the kill.
  ASSERT_TRUE(terminal.write(id, "stty -echo; echo ready; sleep 30\n"));
  ASSERT_TRUE(terminal.wait_for_output(id, "ready"));
  std::promise<fw::CommandResult> stalled;
  std::promise<fw::CommandResult> queued;
  // Lines: a terminal drops what a line holds beyond its limit, so one long
  // line would never stall.
  std::string paste;
  while (paste.size() < 200 * 1024) paste += std::string(63, 'a') + "\n";
  terminal.write_then(id, paste, [&](fw::CommandResult r) { stalled.set_value(r); });
  // Queued behind the stalled paste, so the interrupt character does not reach the terminal and
  // end the sleep.
  terminal.write_then(id, "\x03", [&](fw::CommandResult r) { queued.set_value(r); });
  EXPECT_EQ(kill_terminal(terminal.state(), id), nlohmann::json(nullptr));
  // get() has no time limit, so the kill must answer both the write under way and the one still
  // queued; an unanswered one would hang the test.
  EXPECT_EQ(stalled.get_future().get(), fw::fail("no such terminal"));
  EXPECT_EQ(queued.get_future().get(), fw::fail("no such terminal"));
  EXPECT_TRUE(terminal.wait_for_exit(id));
}

}  // namespace
