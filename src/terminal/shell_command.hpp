// How a terminal session's shell is started: its size, program, arguments,
// working folder and the variables that tell it what terminal it runs in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pty.hpp"

namespace kelmo::terminal {

inline constexpr std::uint16_t default_rows = 30;
inline constexpr std::uint16_t default_cols = 100;
inline constexpr std::uint16_t min_rows = 2;
inline constexpr std::uint16_t min_cols = 10;

// The size asked for, raised to the smallest usable one; a size not given
// takes the default.
platform::PtySize terminal_size(std::optional<std::uint16_t> cols,
                                std::optional<std::uint16_t> rows);

// `shell` exactly as given, unless it is absent or empty: then the user's
// login shell.
std::string chosen_program(const std::optional<std::string>& shell);

// "-NoLogo" for PowerShell, "/k" (stay open) for the command prompt, told
// apart by the end of the program's name in any case.
std::vector<std::string> shell_arguments(const std::string& program);

// `cwd` when it names an existing folder (links followed), else the home
// folder when there is one.
std::optional<std::string> working_folder(const std::optional<std::string>& cwd);

// The whole command for the session's shell.
platform::PtyCommand shell_command(const std::optional<std::string>& shell,
                                   const std::optional<std::string>& cwd);

}  // namespace kelmo::terminal
