// Icon files (.ico) with 32-bit images.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/icon_maker/png_image.hpp"

namespace kelmo::icon_maker {

// One icon file holding each image as a 32-bit device-independent bitmap
// with its transparency mask, the form every reader of icon files knows.
// Images are at most 256 pixels wide and high.
std::vector<std::uint8_t> ico_file(std::span<const RgbaImage> images);

}  // namespace kelmo::icon_maker
