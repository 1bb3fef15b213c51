// Every terminal session of the process, in one managed state behind one
// lock. Only a build whose panel address names the Terminal app has it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "framework/core/app.hpp"
#include "platform/pty.hpp"
#include "src/terminal/output_pump.hpp"
#include "src/terminal/session_events.hpp"
#include "src/terminal/session_writer.hpp"

namespace kelmo::terminal {

// One running terminal. Its output reader is not here: the session's reader
// thread owns it, with its own handle on the terminal.
struct TerminalSession {
  platform::PtyMaster master;             // the controlling side, to resize it
  std::unique_ptr<SessionWriter> writer;  // the shell's input
  platform::PtyChild child;               // the shell, the leader of the terminal's session
  std::shared_ptr<OutputGate> output;     // shared with the reader thread
};

struct TerminalState {
  explicit TerminalState(fw::App& app) : events(std::make_shared<SessionEvents>(app)) {}
  ~TerminalState() { events->close(); }
  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;

  // Guards `sessions` and `next_id`. Reader threads never take it.
  std::mutex mutex;
  std::map<std::uint32_t, TerminalSession> sessions;
  // The id given to the last session stored; ids count from 1 and wrap.
  std::uint32_t next_id = 0;
  // Shared with the reader threads.
  std::shared_ptr<SessionEvents> events;
};

// Registers an empty TerminalState when `panel_url` names the Terminal app
// (one already registered is kept); answers whether it did so.
bool register_terminal_state_for(fw::App& app, std::string_view panel_url);

// The start-up hook's registration, over this build's panel address.
bool register_terminal_state(fw::App& app);

}  // namespace kelmo::terminal
