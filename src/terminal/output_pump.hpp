// Every session's output reaches the pages through a thread of its own that
// reads the terminal and sends what it read as "pty-data" {data, id}, then
// one "pty-exit" {id} when the output ends. It never touches TerminalState.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/pty.hpp"
#include "src/terminal/session_events.hpp"

namespace kelmo::terminal {

inline constexpr std::string_view pty_data_event = "pty-data";
inline constexpr std::string_view pty_exit_event = "pty-exit";
// One read, and so at most one event.
inline constexpr std::size_t pty_read_bytes = 16384;

// The body of a session's reader thread: reads until the output ends or a
// read fails, one event per read that delivered bytes.
void pty_reader_thread(std::shared_ptr<SessionEvents> events, std::uint32_t id,
                       platform::PtyReader reader);

// Starts pty_reader_thread on a detached thread of its own.
void start_reader_thread(std::shared_ptr<SessionEvents> events, std::uint32_t id,
                         platform::PtyReader reader);

}  // namespace kelmo::terminal
