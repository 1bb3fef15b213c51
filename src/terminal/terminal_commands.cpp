#include "src/terminal/terminal_commands.hpp"

#include <cstdint>
#include <string>

#include "framework/core/app.hpp"
#include "framework/core/args.hpp"
#include "src/terminal/shell_list.hpp"
#include "src/terminal/terminal_gate.hpp"
#include "src/terminal/terminal_sessions.hpp"
#include "src/terminal/terminal_state.hpp"

namespace kelmo::terminal {
namespace {

// Past its arguments every command runs the gate, and only then takes the
// terminal state, which a build for another app never registers.
fw::Result<std::shared_ptr<TerminalState>> gate_then_state(const fw::Invoke& invoke) {
  FW_TRY_VOID(terminal_app_gate.check());
  return invoke.app->state<TerminalState>(invoke, "state");
}

}  // namespace

fw::CommandResult pty_spawn(const fw::Invoke& invoke) {
  FW_TRY(shell, fw::opt_arg<std::string>(invoke, "shell"));
  FW_TRY(cwd, fw::opt_arg<std::string>(invoke, "cwd"));
  FW_TRY(cols, fw::opt_arg<std::uint16_t>(invoke, "cols"));
  FW_TRY(rows, fw::opt_arg<std::uint16_t>(invoke, "rows"));
  FW_TRY(state, gate_then_state(invoke));
  return spawn_terminal(*state, SpawnRequest{std::move(shell), std::move(cwd), cols, rows});
}

namespace {

fw::Result<void> queue_write(const fw::Invoke& invoke) {
  FW_TRY(id, fw::arg<std::uint32_t>(invoke, "id"));
  FW_TRY(data, fw::arg<std::string>(invoke, "data"));
  FW_TRY(state, gate_then_state(invoke));
  write_terminal(*state, id, std::move(data),
                 [resolver = invoke.resolver](fw::CommandResult written) mutable {
                   resolver.answer(std::move(written));
                 });
  return {};
}

}  // namespace

void pty_write(fw::Invoke&& invoke) {
  auto queued = queue_write(invoke);
  if (!queued) invoke.resolver.answer(fw::fail(std::move(queued).error()));
}

fw::CommandResult pty_resize(const fw::Invoke& invoke) {
  FW_TRY(id, fw::arg<std::uint32_t>(invoke, "id"));
  FW_TRY(cols, fw::arg<std::uint16_t>(invoke, "cols"));
  FW_TRY(rows, fw::arg<std::uint16_t>(invoke, "rows"));
  FW_TRY(state, gate_then_state(invoke));
  return resize_terminal(*state, id, cols, rows);
}

fw::CommandResult pty_kill(const fw::Invoke& invoke) {
  FW_TRY(id, fw::arg<std::uint32_t>(invoke, "id"));
  FW_TRY(state, gate_then_state(invoke));
  return kill_terminal(*state, id);
}

fw::CommandResult pty_shells(const fw::Invoke&) {
  FW_TRY_VOID(terminal_app_gate.check());
  return list_shells();
}

}  // namespace kelmo::terminal
