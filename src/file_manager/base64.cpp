#include "src/file_manager/base64.hpp"

#include <cstdint>

namespace kelmo::file_manager {

std::string base64_encode(std::string_view bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text((bytes.size() + 2) / 3 * 4, '=');
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  std::size_t in = 0, out = 0;
  for (; in + 3 <= bytes.size(); in += 3) {
    const std::uint32_t group = byte(in) << 16 | byte(in + 1) << 8 | byte(in + 2);
    text[out++] = alphabet[group >> 18 & 63];
    text[out++] = alphabet[group >> 12 & 63];
    text[out++] = alphabet[group >> 6 & 63];
    text[out++] = alphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - in;
  if (rest > 0) {
    const std::uint32_t group = byte(in) << 16 | (rest == 2 ? byte(in + 1) << 8 : 0);
    text[out++] = alphabet[group >> 18 & 63];
    text[out++] = alphabet[group >> 12 & 63];
    if (rest == 2) text[out] = alphabet[group >> 6 & 63];
  }
  return text;
}

}  // namespace kelmo::file_manager
