#include "src/terminal/terminal_state.hpp"

#include "kelmo/build_settings.hpp"
#include "src/terminal/terminal_gate.hpp"

namespace kelmo::terminal {

bool register_terminal_state_for(fw::App& app, std::string_view panel_url) {
  if (!terminal_app_gate.check(panel_url)) return false;
  return app.manage(std::make_shared<TerminalState>(app));
}

bool register_terminal_state(fw::App& app) {
  return register_terminal_state_for(app, build::panel_url);
}

}  // namespace kelmo::terminal
