#include "src/terminal/shell_command.hpp"

#include <algorithm>

#include "platform/file_facts.hpp"
#include "platform/login_shell.hpp"
#include "platform/places.hpp"

namespace kelmo::terminal {
namespace {

std::string ascii_lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool is_folder(const std::string& path) {
  auto facts = platform::examine(path, platform::Follow::yes);
  return facts && facts->folder;
}

}  // namespace

platform::PtySize terminal_size(std::optional<std::uint16_t> cols,
                                std::optional<std::uint16_t> rows) {
  return platform::PtySize{
      .rows = rows ? std::max(*rows, min_rows) : default_rows,
      .cols = cols ? std::max(*cols, min_cols) : default_cols,
  };
}

std::string chosen_program(const std::optional<std::string>& shell) {
  if (shell && !shell->empty()) return *shell;
  return platform::login_shell();
}

std::vector<std::string> shell_arguments(const std::string& program) {
  // The endings are ASCII, and no other character lower-cases to one of
  // their letters, so lower-casing ASCII alone decides as full Unicode
  // lower-casing would.
  const std::string lower = ascii_lower(program);
  if (lower.ends_with("powershell.exe") || lower.ends_with("pwsh.exe")) return {"-NoLogo"};
  if (lower.ends_with("cmd.exe")) return {"/k"};
  return {};
}

std::optional<std::string> working_folder(const std::optional<std::string>& cwd) {
  if (cwd && is_folder(*cwd)) return cwd;
  std::string home = platform::home_folder();
  if (home.empty()) return std::nullopt;
  return home;
}

platform::PtyCommand shell_command(const std::optional<std::string>& shell,
                                   const std::optional<std::string>& cwd) {
  platform::PtyCommand command;
  command.program = chosen_program(shell);
  command.args = shell_arguments(command.program);
  command.cwd = working_folder(cwd);
  command.env = {
      {"TERM", "xterm-256color"},
      {"COLORTERM", "truecolor"},
      {"TERM_PROGRAM", "KelmoTerminal"},
  };
  return command;
}

}  // namespace kelmo::terminal
