#include "src/main/page_scripts.hpp"

#include "framework/core/url.hpp"
#include "src/main/panel.hpp"
#include "src/main/script_literal.hpp"
#include "web/bridge/bridge_script.hpp"

namespace kelmo::shell {

std::string_view page_bridge_script() { return kelmo::bridge_script(); }

std::string splash_init_script(std::string_view ui_language) {
  return "window.__KL_LANG=" + script_string_literal(ui_language) + ";";
}

std::string main_window_init_script(std::string_view start_address, std::string_view ui_language) {
  return "window.__KL_PANEL_URL=" + script_string_literal(start_address) +
         ";\nwindow.__KL_BOOT_LANG=" + script_string_literal(ui_language) + ";\n" +
         std::string(page_bridge_script());
}

std::string panel_window_init_script() {
  const auto panel = fw::parse_url(panel_url);
  const std::string address = panel ? panel->href() : std::string(panel_url);
  return "window.__KL_PANEL_URL=" + script_string_literal(address) + ";\n" +
         std::string(page_bridge_script());
}

}  // namespace kelmo::shell
