#include "src/system_monitor/system_monitor_gate.hpp"

#include <string>

#include "kelmo/build_settings.hpp"

namespace kelmo::system_monitor {

fw::Result<void> require_system_monitor_app_for(std::string_view panel_url) {
  if (panel_url.find(system_monitor_app_marker) == std::string_view::npos)
    return fw::fail(std::string(not_system_monitor_app_text));
  return {};
}

fw::Result<void> require_system_monitor_app() {
  return require_system_monitor_app_for(build::panel_url);
}

}  // namespace kelmo::system_monitor
