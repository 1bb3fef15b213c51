// The pty_* page commands. Each reads its page arguments, then runs the
// terminal gate, which refuses outside the Terminal app, and only then takes
// the terminal state (registered only in the Terminal build).
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::terminal {

// {shell?: text, cwd?: text, cols?: u16, rows?: u16} -> {id, shell}
fw::CommandResult pty_spawn(const fw::Invoke& invoke);
// {id: u32, data: text} -> null
fw::CommandResult pty_write(const fw::Invoke& invoke);
// {id: u32, cols: u16, rows: u16} -> null
fw::CommandResult pty_resize(const fw::Invoke& invoke);
// {id: u32} -> null
fw::CommandResult pty_kill(const fw::Invoke& invoke);
// {} -> {shells: [{id, name, path}...]}
fw::CommandResult pty_shells(const fw::Invoke& invoke);

}  // namespace kelmo::terminal
