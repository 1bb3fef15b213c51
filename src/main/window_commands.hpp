// Page commands that manage windows: change the calling window, open (or
// bring forward) a panel window on a page of the panel host, and start a
// second instance of the program on such a page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/invoke.hpp"

namespace kelmo::shell {

inline constexpr std::string_view default_panel_window_label = "kelmo-game";
// The platform's name in Persian script.
inline constexpr std::string_view default_window_title = "\u06A9\u0644\u0645\u0648";
inline constexpr std::size_t window_label_limit = 48;

struct SizeLimits {
  double default_width, min_width, max_width;
  double default_height, min_height, max_height;
};
inline constexpr SizeLimits window_ctl_size_limits{1280, 320, 7680, 800, 240, 4320};
inline constexpr SizeLimits open_window_size_limits{1280, 480, 7680, 800, 360, 4320};

// The default when absent, raised to the lower bound, then lowered to the
// upper one.
std::uint32_t clamp_dimension(std::optional<double> value, double fallback, double low,
                              double high);

// Keeps ASCII letters, digits, "-" and "_", at most 48 of them; nothing
// left (or no label) gives "kelmo-game".
std::string sanitize_window_label(std::optional<std::string_view> label);

// {op: text, width?: number, height?: number} on the calling window. The
// dispatcher runs it as a task.
fw::CommandResult kelmo_window_ctl(const fw::Invoke& invoke);
// {url: text, width?, height?, label?, title?}. The dispatcher runs it as a task.
fw::CommandResult kelmo_open_window(const fw::Invoke& invoke);
// {url: text}: starts the program's own executable with the address.
fw::CommandResult kelmo_open_app_window(const fw::Invoke& invoke);
// Its steps, with the program to start given.
fw::CommandResult open_app_window_with(std::string_view url, const std::filesystem::path& program);

}  // namespace kelmo::shell
