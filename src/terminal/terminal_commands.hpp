// The pty_* page commands. Each reads its page arguments, then runs the
// terminal gate, which refuses outside the Terminal app, and only then takes
// the terminal state (registered only in the Terminal build). pty_write is
// answered once its bytes are written, by the session's writer thread.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::terminal {

// {shell?: text, cwd?: text, cols?: u16, rows?: u16} -> {id, shell}
fw::CommandResult pty_spawn(const fw::Invoke& invoke);
// {id: u32, data: text} -> null
void pty_write(fw::Invoke&& invoke);
// {id: u32, cols: u16, rows: u16} -> null
fw::CommandResult pty_resize(const fw::Invoke& invoke);
// {id: u32} -> null
fw::CommandResult pty_kill(const fw::Invoke& invoke);
// {} -> {shells: [{id, name, path}...]}
fw::CommandResult pty_shells(const fw::Invoke& invoke);

}  // namespace kelmo::terminal
