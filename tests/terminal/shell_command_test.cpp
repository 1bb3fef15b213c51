// How a session's shell is chosen and started: size bounds, program,
// arguments by the program's ending, and the working folder.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "platform/login_shell.hpp"
#include "src/terminal/shell_command.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace kelmo::terminal;
using kelmo::testing::ScopedVariable;
using kelmo::testing::TempFolder;

struct SizeCase {
  std::optional<std::uint16_t> cols, rows;
  std::uint16_t want_cols, want_rows;
};

TEST(TerminalSize, takes_defaults_and_raises_to_the_smallest_usable_size) {
  for (const SizeCase& c : {
           SizeCase{std::nullopt, std::nullopt, 100, 30},
           SizeCase{0, 1, 10, 2},
           SizeCase{9, 2, 10, 2},
           SizeCase{10, 3, 10, 3},
           SizeCase{65535, 65535, 65535, 65535},
           SizeCase{80, std::nullopt, 80, 30},
       }) {
    const platform::PtySize size = terminal_size(c.cols, c.rows);
    EXPECT_EQ(size.cols, c.want_cols);
    EXPECT_EQ(size.rows, c.want_rows);
  }
}

TEST(ShellProgram, is_the_given_text_unless_absent_or_empty_then_the_login_shell) {
  ScopedVariable shell("SHELL", "/usr/bin/zsh");
  EXPECT_EQ(chosen_program(std::nullopt), "/usr/bin/zsh");
  EXPECT_EQ(chosen_program(""), "/usr/bin/zsh");
  EXPECT_EQ(chosen_program(" bash "), " bash ");
  EXPECT_EQ(chosen_program("/bin/sh"), "/bin/sh");
}

TEST(LoginShell, is_SHELL_else_the_accounts_shell) {
  {
    ScopedVariable shell("SHELL", "/opt/fish/bin/fish");
    EXPECT_EQ(platform::login_shell(), "/opt/fish/bin/fish");
  }
  const passwd* account = getpwuid(getuid());
  const std::string account_shell =
      account && account->pw_shell && *account->pw_shell ? account->pw_shell : "/bin/sh";
  ScopedVariable empty("SHELL", "");
  EXPECT_EQ(platform::login_shell(), account_shell);
  unsetenv("SHELL");
  EXPECT_EQ(platform::login_shell(), account_shell);
}

TEST(ShellArguments, follow_the_end_of_the_program_in_any_case) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(shell_arguments("powershell.exe"), Args{"-NoLogo"});
  EXPECT_EQ(shell_arguments("C:\\Program Files\\PowerShell\\7\\pwsh.exe"), Args{"-NoLogo"});
  EXPECT_EQ(shell_arguments("C:\\Tools\\mypwsh.exe"), Args{"-NoLogo"});
  EXPECT_EQ(shell_arguments("C:\\Windows\\System32\\CMD.EXE"), Args{"/k"});
  EXPECT_EQ(shell_arguments("C:\\Program Files\\Git\\bin\\bash.exe"), Args{});
  EXPECT_EQ(shell_arguments("/bin/sh"), Args{});
  EXPECT_EQ(shell_arguments("powershell.exe "), Args{});
}

TEST(WorkingFolder, is_an_existing_folder_or_else_the_home_folder) {
  TempFolder temp;
  const auto folder = temp.path() / "work";
  const auto link = temp.path() / "link";
  const auto file = temp.path() / "file.txt";
  std::filesystem::create_directory(folder);
  std::filesystem::create_directory_symlink(folder, link);
  kelmo::testing::write_file(file, "x");
  ScopedVariable home("USERPROFILE", temp.path().string());

  EXPECT_EQ(working_folder(folder.string()), folder.string());
  EXPECT_EQ(working_folder(link.string()), link.string());
  EXPECT_EQ(working_folder(file.string()), temp.path().string());
  EXPECT_EQ(working_folder((temp.path() / "missing").string()), temp.path().string());
  EXPECT_EQ(working_folder(std::nullopt), temp.path().string());
}

TEST(ShellCommand, tells_the_shell_what_terminal_it_runs_in) {
  ScopedVariable shell("SHELL", "/bin/bash");
  const platform::PtyCommand command = shell_command(std::nullopt, std::nullopt);
  EXPECT_EQ(command.program, "/bin/bash");
  EXPECT_EQ(command.args, std::vector<std::string>{});
  const std::vector<std::pair<std::string, std::string>> env{
      {"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"TERM_PROGRAM", "KelmoTerminal"}};
  EXPECT_EQ(command.env, env);
}

}  // namespace
