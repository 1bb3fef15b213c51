#include "src/update/base64.hpp"

#include <array>
#include <cstdint>

namespace kelmo::update {
namespace {

constexpr std::int8_t kSkip = -2;
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> make_decode_table() {
  std::array<std::int8_t, 256> table{};
  table.fill(kInvalid);
  for (int i = 0; i < 26; ++i) {
    table['A' + i] = static_cast<std::int8_t>(i);
    table['a' + i] = static_cast<std::int8_t>(26 + i);
  }
  for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<std::int8_t>(52 + i);
  table['+'] = 62;
  table['/'] = 63;
  for (unsigned char space : {'\t', '\n', '\r', ' '}) table[space] = kSkip;
  return table;
}

constexpr std::array<std::int8_t, 256> kDecodeTable = make_decode_table();

}  // namespace

std::expected<std::string, std::string> decode_base64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t pending = 0;
  int pending_bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    const std::int8_t value = kDecodeTable[static_cast<unsigned char>(c)];
    if (value == kSkip) continue;
    if (value == kInvalid) return std::unexpected(std::string(kBadBase64));
    pending = (pending << 6) | static_cast<std::uint32_t>(value);
    pending_bits += 6;
    if (pending_bits >= 8) {
      pending_bits -= 8;
      bytes.push_back(static_cast<char>((pending >> pending_bits) & 0xFF));
      pending &= (1u << pending_bits) - 1;
    }
  }
  return bytes;
}

}  // namespace kelmo::update
