// Figures as the system monitor's answers carry them.
#pragma once

#include <cmath>

#include <nlohmann/json.hpp>

namespace kelmo::system_monitor {

// A floating-point figure, or null when it is infinite or not a number.
inline nlohmann::json finite_or_null(double value) {
  return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
}

}  // namespace kelmo::system_monitor
