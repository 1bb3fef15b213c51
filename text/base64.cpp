#include "text/base64.hpp"

#include <array>
#include <cstdint>

namespace kelmo::text {
namespace {

// Both marks are negative, which the whole-group test relies on.
constexpr std::int8_t skipped_byte = -2;
constexpr std::int8_t invalid_byte = -1;

constexpr std::array<std::int8_t, 256> make_decode_table() {
  std::array<std::int8_t, 256> table{};
  table.fill(invalid_byte);
  for (int i = 0; i < 26; ++i) {
    table['A' + i] = static_cast<std::int8_t>(i);
    table['a' + i] = static_cast<std::int8_t>(26 + i);
  }
  for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<std::int8_t>(52 + i);
  table['+'] = 62;
  table['/'] = 63;
  for (unsigned char space : {'\t', '\n', '\r', ' '}) table[space] = skipped_byte;
  return table;
}

constexpr std::array<std::int8_t, 256> decode_table = make_decode_table();

}  // namespace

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

std::expected<std::string, std::string> base64_decode(std::string_view text) {
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  char* out = bytes.data();
  std::uint32_t pending = 0;
  int pending_bits = 0;
  const auto value_at = [&](std::size_t i) {
    return decode_table[static_cast<unsigned char>(text[i])];
  };
  std::size_t at = 0;
  while (at < text.size()) {
    // Whole groups of four plain characters, the bulk of every chunk, go
    // three bytes at a time; skipped and final characters are negative in
    // the table, so one test sends every other group to the careful path.
    if (pending_bits == 0 && at + 4 <= text.size()) {
      const std::int8_t a = value_at(at), b = value_at(at + 1), c = value_at(at + 2),
                        d = value_at(at + 3);
      if ((a | b | c | d) >= 0) {
        const std::uint32_t group =
            (static_cast<std::uint32_t>(a) << 18) | (static_cast<std::uint32_t>(b) << 12) |
            (static_cast<std::uint32_t>(c) << 6) | static_cast<std::uint32_t>(d);
        out[0] = static_cast<char>(group >> 16);
        out[1] = static_cast<char>((group >> 8) & 0xFF);
        out[2] = static_cast<char>(group & 0xFF);
        out += 3;
        at += 4;
        continue;
      }
    }
    if (text[at] == '=') break;
    const std::int8_t value = value_at(at++);
    if (value == skipped_byte) continue;
    if (value == invalid_byte) return std::unexpected(std::string(bad_base64_text));
    pending = (pending << 6) | static_cast<std::uint32_t>(value);
    pending_bits += 6;
    if (pending_bits >= 8) {
      pending_bits -= 8;
      *out++ = static_cast<char>((pending >> pending_bits) & 0xFF);
      pending &= (1u << pending_bits) - 1;
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

}  // namespace kelmo::text
