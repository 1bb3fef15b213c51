// The pty_* page commands as far as this build needs them: each reads its
// page arguments, then runs the terminal gate, which refuses outside the
// Terminal app.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::terminal {

// {shell?: text, cwd?: text, cols?: u16, rows?: u16}
fw::CommandResult pty_spawn(const fw::Invoke& invoke);
// {id: u32, data: text}
fw::CommandResult pty_write(const fw::Invoke& invoke);
// {id: u32, cols: u16, rows: u16}
fw::CommandResult pty_resize(const fw::Invoke& invoke);
// {id: u32}
fw::CommandResult pty_kill(const fw::Invoke& invoke);
// {}
fw::CommandResult pty_shells(const fw::Invoke& invoke);

}  // namespace kelmo::terminal
