// The initialization scripts the shell gives its windows: the page globals
// they need, written as script strings, and the page bridge script.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::shell {

// The page bridge script that the main window and panel windows run.
std::string_view page_bridge_script();

// window.__KL_LANG="fa";
std::string splash_init_script(std::string_view ui_language);

// window.__KL_PANEL_URL=<start address>;\nwindow.__KL_BOOT_LANG=<language>;\n + bridge
std::string main_window_init_script(std::string_view start_address, std::string_view ui_language);

// window.__KL_PANEL_URL=<panel address as the URL parser writes it>;\n + bridge
std::string panel_window_init_script();

}  // namespace kelmo::shell
