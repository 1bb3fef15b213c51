#include "src/terminal/terminal_commands.hpp"

#include <cstdint>
#include <string>

#include "framework/core/args.hpp"
#include "src/terminal/terminal_gate.hpp"

namespace kelmo::terminal {
namespace {

// The step every command reaches once its arguments are read.
fw::CommandResult past_the_arguments() {
  FW_TRY_VOID(require_terminal_app());
  return fw::fail(std::string(terminal_not_built_text));
}

}  // namespace

fw::CommandResult pty_spawn(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::opt_arg<std::string>(invoke, "shell"));
  FW_TRY_VOID(fw::opt_arg<std::string>(invoke, "cwd"));
  FW_TRY_VOID(fw::opt_arg<std::uint16_t>(invoke, "cols"));
  FW_TRY_VOID(fw::opt_arg<std::uint16_t>(invoke, "rows"));
  return past_the_arguments();
}

fw::CommandResult pty_write(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::uint32_t>(invoke, "id"));
  FW_TRY_VOID(fw::arg<std::string>(invoke, "data"));
  return past_the_arguments();
}

fw::CommandResult pty_resize(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::uint32_t>(invoke, "id"));
  FW_TRY_VOID(fw::arg<std::uint16_t>(invoke, "cols"));
  FW_TRY_VOID(fw::arg<std::uint16_t>(invoke, "rows"));
  return past_the_arguments();
}

fw::CommandResult pty_kill(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::uint32_t>(invoke, "id"));
  return past_the_arguments();
}

fw::CommandResult pty_shells(const fw::Invoke&) { return past_the_arguments(); }

}  // namespace kelmo::terminal
