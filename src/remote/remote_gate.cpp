#include "src/remote/remote_gate.hpp"

#include <string>

#include "kelmo/build_settings.hpp"

namespace kelmo::remote {

fw::Result<void> require_remote_desktop_app_for(std::string_view panel_url) {
  if (panel_url.find(remote_desktop_app_marker) == std::string_view::npos)
    return fw::fail(std::string(not_remote_desktop_app_text));
  return {};
}

fw::Result<void> require_remote_desktop_app() {
  return require_remote_desktop_app_for(build::panel_url);
}

}  // namespace kelmo::remote
