/*
 * Lets a command family run only when the panel address contains its marker, and otherwise fails
 * with the family's refusal text.
 */
#include "src/app_gate/app_gate.hpp"

#include <string>

#include "kelmo/build_settings.hpp"

namespace kelmo::app_gate {

fw::Result<void> AppGate::check(std::string_view panel_url) const {
  if (panel_url.find(marker_) == std::string_view::npos) return fw::fail(std::string(refusal_));
  return {};
}

fw::Result<void> AppGate::check() const { return check(build::panel_url); }

}  // namespace kelmo::app_gate
