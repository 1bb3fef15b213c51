// The icon the framework gives every window that sets none of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelmo {

inline constexpr std::uint32_t default_window_icon_width = 16;
inline constexpr std::uint32_t default_window_icon_height = 16;
inline constexpr std::size_t default_window_icon_bytes =
    default_window_icon_width * default_window_icon_height * 4;

// 16 x 16 pixels, red, green, blue, alpha (not premultiplied), rows top to
// bottom: constant data of the program, the 16 x 16 image of favicon.ico.
std::span<const std::uint8_t, default_window_icon_bytes> default_window_icon();

}  // namespace kelmo
