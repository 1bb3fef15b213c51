#include "tools/icon_maker/ico_file.hpp"

namespace kelmo::icon_maker {
namespace {

constexpr std::uint32_t directory_size = 6;
constexpr std::uint32_t entry_size = 16;
constexpr std::uint32_t bitmap_header_size = 40;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(value & 0xff);
  out.push_back((value >> 8) & 0xff);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// The mask has one bit a pixel, each row padded to 32 bits.
std::uint32_t mask_row_bytes(std::uint32_t width) { return (width + 31) / 32 * 4; }

std::uint32_t bitmap_size(const RgbaImage& image) {
  return bitmap_header_size + image.width * image.height * 4 +
         mask_row_bytes(image.width) * image.height;
}

void put_bitmap(std::vector<std::uint8_t>& out, const RgbaImage& image) {
  put32(out, bitmap_header_size);
  put32(out, image.width);
  put32(out, image.height * 2);  // colour rows and mask rows together
  put16(out, 1);                 // planes
  put16(out, 32);                // bits a pixel
  put32(out, 0);                 // no compression
  put32(out, bitmap_size(image) - bitmap_header_size);
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette: unused

  // Bitmaps run from the bottom row up, in blue, green, red, alpha order.
  for (std::uint32_t y = image.height; y-- > 0;) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &image.rgba[(y * image.width + x) * 4];
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  // Readers that ignore alpha take the mask: a set bit is a clear pixel.
  for (std::uint32_t y = image.height; y-- > 0;) {
    std::vector<std::uint8_t> row(mask_row_bytes(image.width), 0);
    for (std::uint32_t x = 0; x < image.width; ++x) {
      if (image.rgba[(y * image.width + x) * 4 + 3] == 0) row[x / 8] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

}  // namespace

std::vector<std::uint8_t> ico_file(std::span<const RgbaImage> images) {
  std::vector<std::uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<std::uint32_t>(images.size()));
  std::uint32_t offset = directory_size + entry_size * static_cast<std::uint32_t>(images.size());
  for (const auto& image : images) {
    out.push_back(image.width & 0xff);  // 256 is written as 0
    out.push_back(image.height & 0xff);
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, bitmap_size(image));
    put32(out, offset);
    offset += bitmap_size(image);
  }
  for (const auto& image : images) put_bitmap(out, image);
  return out;
}

}  // namespace kelmo::icon_maker
