// Reading a PNG file into straight (not premultiplied) RGBA pixels.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace kelmo::icon_maker {

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

std::expected<RgbaImage, std::string> read_png(const std::string& path);

}  // namespace kelmo::icon_maker
