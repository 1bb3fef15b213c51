#include "src/terminal/terminal_sessions.hpp"

#include <mutex>
#include <utility>

#include "src/terminal/output_pump.hpp"
#include "src/terminal/shell_command.hpp"

namespace kelmo::terminal {
namespace {

fw::Result<TerminalSession*> find_session(TerminalState& state, std::uint32_t id) {
  auto found = state.sessions.find(id);
  if (found == state.sessions.end()) return fw::fail(std::string(no_such_terminal_text));
  return &found->second;
}

}  // namespace

fw::CommandResult spawn_terminal(TerminalState& state, const SpawnRequest& request) {
  const platform::PtySize size = terminal_size(request.cols, request.rows);
  const platform::PtyCommand command = shell_command(request.shell, request.cwd);
  FW_TRY(started, platform::spawn_in_pty(command, size));
  FW_TRY(reader, started.master.reader());
  FW_TRY(writer, started.master.take_writer());

  std::uint32_t id = 0;
  {
    std::lock_guard lock(state.mutex);
    id = ++state.next_id;  // wraps from 4294967295 to 0
    state.sessions.insert_or_assign(
        id,
        TerminalSession{std::move(started.master), std::move(writer), std::move(started.child)});
  }
  start_reader_thread(state.events, id, std::move(reader));
  return nlohmann::json{{"id", id}, {"shell", command.program}};
}

fw::CommandResult write_terminal(TerminalState& state, std::uint32_t id, std::string_view data) {
  std::lock_guard lock(state.mutex);
  FW_TRY(session, find_session(state, id));
  FW_TRY_VOID(session->writer.write_all(data));
  FW_TRY_VOID(session->writer.flush());
  return nullptr;
}

fw::CommandResult resize_terminal(TerminalState& state, std::uint32_t id, std::uint16_t cols,
                                  std::uint16_t rows) {
  std::lock_guard lock(state.mutex);
  FW_TRY(session, find_session(state, id));
  FW_TRY_VOID(session->master.resize(terminal_size(cols, rows)));
  return nullptr;
}

fw::CommandResult kill_terminal(TerminalState& state, std::uint32_t id) {
  std::lock_guard lock(state.mutex);
  auto node = state.sessions.extract(id);
  if (!node.empty()) {
    // Whether the shell was still there to end is of no interest here.
    (void)node.mapped().child.kill();
  }
  return nullptr;
}

}  // namespace kelmo::terminal
