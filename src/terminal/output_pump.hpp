// Every session's output reaches the pages through a thread of its own that
// reads the terminal and sends what it read as "pty-data" {data, id}, then
// one "pty-exit" {id} when the output ends or the session is ended. It
// never touches TerminalState.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/pty.hpp"
#include "src/terminal/session_events.hpp"

namespace kelmo::terminal {

inline constexpr std::string_view pty_data_event = "pty-data";
inline constexpr std::string_view pty_exit_event = "pty-exit";
// One read, and so at most one event.
inline constexpr std::size_t pty_read_bytes = 16384;

// Whether the pages still take a session's output. pty_kill closes it: from
// then on the session's reader sends no "pty-data", only its "pty-exit".
class OutputGate {
 public:
  // Sends the event while the gate is open; answers whether it was.
  bool send(SessionEvents& events, std::string_view event, const fw::EventPayload& payload);
  // Waits for a send under way, then lets none through.
  void close();

 private:
  std::mutex mutex_;
  bool open_ = true;
};

// The body of a session's reader thread: reads until the output ends, a
// read fails or the gate closes, one event per read that delivered bytes.
void pty_reader_thread(std::shared_ptr<SessionEvents> events, std::shared_ptr<OutputGate> gate,
                       std::uint32_t id, platform::PtyReader reader);

// Starts pty_reader_thread on a detached thread of its own.
void start_reader_thread(std::shared_ptr<SessionEvents> events, std::shared_ptr<OutputGate> gate,
                         std::uint32_t id, platform::PtyReader reader);

}  // namespace kelmo::terminal
