#include "tools/icon_maker/png_image.hpp"

#include <png.h>

namespace kelmo::icon_maker {

std::expected<RgbaImage, std::string> read_png(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    return std::unexpected(path + ": " + png.message);
  }
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image{png.width, png.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    return std::unexpected(path + ": " + message);
  }
  return image;
}

}  // namespace kelmo::icon_maker
