#include "src/file_manager/gate.hpp"

#include "kelmo/build_settings.hpp"

namespace kelmo::file_manager {

Result<void> require_file_manager_app_for(std::string_view panel_url) {
  if (panel_url.find(file_manager_app_marker) != std::string_view::npos) return {};
  return std::unexpected(std::string(not_file_manager_app_text));
}

Result<void> require_file_manager_app() {
  return require_file_manager_app_for(kelmo::build::panel_url);
}

}  // namespace kelmo::file_manager
