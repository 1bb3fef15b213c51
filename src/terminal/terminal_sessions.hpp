// What the pty_* commands do once the terminal gate has passed: open a
// session with its shell, write to it, resize it and end it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/result.hpp"
#include "src/terminal/session_writer.hpp"
#include "src/terminal/terminal_state.hpp"

namespace kelmo::terminal {

inline constexpr std::string_view no_such_terminal_text = "no such terminal";

struct SpawnRequest {
  std::optional<std::string> shell;
  std::optional<std::string> cwd;
  std::optional<std::uint16_t> cols;
  std::optional<std::uint16_t> rows;
};

// Starts the shell in a new terminal, stores the session under the next id
// and starts its reader thread; answers {id, shell}. The slow part runs
// before the lock is taken, and a failure uses up no id.
fw::CommandResult spawn_terminal(TerminalState& state, const SpawnRequest& request);

// Queues `data`, unchanged, for the session's input, after the writes
// queued before; `done` gets null once it is written, or the error (from
// the session's writer thread, or at once for an unknown id).
void write_terminal(TerminalState& state, std::uint32_t id, std::string data,
                    SessionWriter::Done done);

// Resizes the session's terminal, raised to the smallest usable size.
fw::CommandResult resize_terminal(TerminalState& state, std::uint32_t id, std::uint16_t cols,
                                  std::uint16_t rows);

// Removes the session and ends it: no further output goes to the pages but
// the reader's "pty-exit", which follows at once; writes not yet done fail;
// the terminal closes, and every process of its session is hung up, then
// killed a moment later if it remains. An unknown id is no failure.
fw::CommandResult kill_terminal(TerminalState& state, std::uint32_t id);

}  // namespace kelmo::terminal
