#include "src/terminal/terminal_gate.hpp"

#include <string>

#include "kelmo/build_settings.hpp"

namespace kelmo::terminal {

fw::Result<void> require_terminal_app_for(std::string_view panel_url) {
  if (panel_url.find(terminal_app_marker) == std::string_view::npos)
    return fw::fail(std::string(not_terminal_app_text));
  return {};
}

fw::Result<void> require_terminal_app() { return require_terminal_app_for(build::panel_url); }

}  // namespace kelmo::terminal
