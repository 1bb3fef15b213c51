// What the window queries answer, as typed facts that each backend fills in:
// the title, sizes and positions in physical pixels, the window's states and
// the display's monitors. The framework alone turns them into the answers
// pages receive, so every backend answers in the same shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fw {

struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const Size&) const = default;
};

struct Position {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Position&) const = default;
};

struct MonitorFacts {
  std::optional<std::string> name;  // none when the display does not tell
  Position position;
  Size size;
  std::int32_t scale_factor = 1;
};

struct DisplayFacts {
  std::optional<MonitorFacts> current;  // none while the window is not on a monitor
  std::optional<MonitorFacts> primary;  // none when the display names none
  std::vector<MonitorFacts> available;
};

enum class Theme { light, dark };

struct WindowFacts {
  std::string title;
  Size inner_size;
  Size outer_size;
  Position inner_position;
  Position outer_position;
  double scale_factor = 1.0;
  bool is_fullscreen = false;
  bool is_minimized = false;
  bool is_maximized = false;
  bool is_focused = false;
  bool is_decorated = true;
  bool is_resizable = true;
  bool is_maximizable = true;
  bool is_minimizable = true;
  bool is_closable = true;
  bool is_visible = true;
  bool is_enabled = true;
  Theme theme = Theme::light;
  bool is_always_on_top = false;
  // Left out by a backend without a display: the monitor queries are then
  // not provided.
  std::optional<DisplayFacts> display;
};

// The names of the window queries, from "scale_factor" to "available_monitors".
std::vector<std::string_view> window_fact_names();

// The answer of the window query `name`; nothing when the backend does not
// know that fact, or when there is no query of that name.
std::optional<nlohmann::json> window_fact_json(const WindowFacts& facts, std::string_view name);

}  // namespace fw
