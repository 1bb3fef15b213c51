#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "manifest/assets/asset_store.hpp"
#include "manifest/assets/default_window_icon.hpp"

namespace {

std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return le16(b, at) | (le16(b, at + 2) << 16);
}
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

struct PngCase {
  const char* key;
  std::uint32_t size;
};

TEST(Icons, pngs_are_rgba_at_their_sizes) {
  for (const PngCase c : {PngCase{"/icon.png", 256}, PngCase{"/kelmo-logo-180.png", 180}}) {
    const auto png = kelmo::AssetStore().asset_get(c.key);
    ASSERT_TRUE(png.has_value()) << c.key;
    ASSERT_GT(png->size(), 33u);
    EXPECT_EQ(std::vector<std::uint8_t>(png->begin(), png->begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    EXPECT_EQ(be32(*png, 16), c.size) << c.key;  // IHDR width
    EXPECT_EQ(be32(*png, 20), c.size) << c.key;  // IHDR height
    EXPECT_EQ((*png)[24], 8) << c.key;           // bits a channel
    EXPECT_EQ((*png)[25], 6) << c.key;           // colour type RGBA
  }
}

TEST(Icons, favicon_holds_three_32_bit_images) {
  const auto ico = kelmo::AssetStore().asset_get("/favicon.ico");
  ASSERT_TRUE(ico.has_value());
  EXPECT_EQ(ico->size(), 15086u);
  EXPECT_EQ(le16(*ico, 0), 0u);
  EXPECT_EQ(le16(*ico, 2), 1u);
  ASSERT_EQ(le16(*ico, 4), 3u);
  const std::uint32_t sizes[] = {16, 32, 48};
  for (int i = 0; i < 3; ++i) {
    const std::size_t entry = 6 + 16 * i;
    EXPECT_EQ((*ico)[entry], sizes[i]);
    EXPECT_EQ((*ico)[entry + 1], sizes[i]);
    EXPECT_EQ(le16(*ico, entry + 6), 32u);
    const std::uint32_t length = le32(*ico, entry + 8);
    const std::uint32_t offset = le32(*ico, entry + 12);
    ASSERT_LE(offset + length, ico->size());
    EXPECT_EQ(le32(*ico, offset), 40u);  // a bitmap header
    EXPECT_EQ(le32(*ico, offset + 4), sizes[i]);
    EXPECT_EQ(le32(*ico, offset + 8), 2 * sizes[i]);
  }
}

TEST(Icons, default_window_icon_is_the_favicon_16_image) {
  const auto icon = kelmo::default_window_icon();
  ASSERT_EQ(icon.size(), 1024u);
  const auto ico = *kelmo::AssetStore().asset_get("/favicon.ico");
  const std::size_t pixels = le32(ico, 6 + 12) + 40;
  // The bitmap runs bottom up in blue, green, red, alpha order.
  for (std::uint32_t y = 0; y < 16; ++y) {
    for (std::uint32_t x = 0; x < 16; ++x) {
      const std::size_t rgba = (y * 16 + x) * 4;
      const std::size_t bgra = pixels + ((15 - y) * 16 + x) * 4;
      ASSERT_EQ(icon[rgba + 0], ico[bgra + 2]) << x << "," << y;
      ASSERT_EQ(icon[rgba + 1], ico[bgra + 1]) << x << "," << y;
      ASSERT_EQ(icon[rgba + 2], ico[bgra + 0]) << x << "," << y;
      ASSERT_EQ(icon[rgba + 3], ico[bgra + 3]) << x << "," << y;
    }
  }
}

TEST(Icons, default_window_icon_is_a_yellow_folder_on_a_clear_ground) {
  const auto icon = kelmo::default_window_icon();
  const auto at = [&](int x, int y) { return &icon[(y * 16 + x) * 4]; };
  EXPECT_EQ(at(0, 0)[3], 0);  // the corners are clear
  EXPECT_EQ(at(15, 0)[3], 0);
  // Low in the middle sits the folder's front: opaque, yellow (much red and
  // green, little blue).
  const std::uint8_t* front = at(8, 11);
  EXPECT_EQ(front[3], 255);
  EXPECT_GT(front[0], 200);
  EXPECT_GT(front[1], 140);
  EXPECT_LT(front[2], 120);
}

}  // namespace
