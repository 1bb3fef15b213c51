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

  auto output = std::make_shared<OutputGate>();
  auto input = std::make_unique<SessionWriter>(std::move(writer), started.master.stop());

  std::uint32_t id = 0;
  {
    std::lock_guard lock(state.mutex);
    id = ++state.next_id;  // wraps from 4294967295 to 0
    state.sessions.insert_or_assign(id, TerminalSession{std::move(started.master), std::move(input),
                                                        std::move(started.child), output});
  }
  start_reader_thread(state.events, std::move(output), id, std::move(reader));
  return nlohmann::json{{"id", id}, {"shell", command.program}};
}

void write_terminal(TerminalState& state, std::uint32_t id, std::string data,
                    SessionWriter::Done done) {
  {
    std::lock_guard lock(state.mutex);
    auto session = find_session(state, id);
    if (session) return (*session)->writer->write(std::move(data), std::move(done));
  }
  done(fw::fail(std::string(no_such_terminal_text)));
}

fw::CommandResult resize_terminal(TerminalState& state, std::uint32_t id, std::uint16_t cols,
                                  std::uint16_t rows) {
  std::lock_guard lock(state.mutex);
  FW_TRY(session, find_session(state, id));
  FW_TRY_VOID(session->master.resize(terminal_size(cols, rows)));
  return nullptr;
}

fw::CommandResult kill_terminal(TerminalState& state, std::uint32_t id) {
  decltype(state.sessions)::node_type node;
  {
    std::lock_guard lock(state.mutex);
    node = state.sessions.extract(id);
  }
  if (node.empty()) return nullptr;
  TerminalSession& session = node.mapped();
  session.output->close();
  // The writer's end gives the terminal's stop, which also wakes the reader:
  // it sends "pty-exit" and releases its own handle on the terminal.
  session.writer.reset();
  session.child.end_session();
  return nullptr;
}

}  // namespace kelmo::terminal
