/*
 * Computes SipHash-1-3 over a byte string by feeding 64-bit words into a four-word state.
 * siphash13_128 compresses the whole words, then a last word with the leftover bytes and the
 * length, and draws both output halves from the same state.
 */
#include "perfect_hash/siphash.hpp"

#include <bit>

namespace kelmo::perfect_hash {
namespace {

struct State {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  // The word enters v3 before the round and v0 after it; moving either step changes every hash and
  // so every stored slot.
  void compress(std::uint64_t m) {
    v3 ^= m;
    round();  // one compression round: SipHash-1-3
    v0 ^= m;
  }

  std::uint64_t finish_half() {
    for (int i = 0; i < 3; ++i) round();  // three finalization rounds
    return v0 ^ v1 ^ v2 ^ v3;
  }
};

// Message words are read little-endian whatever the machine's byte order.
std::uint64_t load_le(const unsigned char* p, std::size_t n) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{p[i]} << (8 * i);
  return word;
}

}  // namespace

Hash128 siphash13_128(std::string_view data, std::uint64_t k0, std::uint64_t k1) {
  State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
          k1 ^ 0x7465646279746573ULL};
  s.v1 ^= 0xee;  // the 128-bit output mode

  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t whole = data.size() & ~std::size_t{7};
  for (std::size_t i = 0; i < whole; i += 8) s.compress(load_le(bytes + i, 8));
  // At most 7 bytes are left, so the top byte is free for the length modulo 256. With 13 bytes,
  // one word is compressed above and this one holds 5 bytes and the number 13.
  const std::uint64_t last =
      (std::uint64_t{data.size() & 0xff} << 56) | load_le(bytes + whole, data.size() - whole);
  s.compress(last);

  s.v2 ^= 0xee;
  Hash128 out;
  out.first = s.finish_half();
  // The second half continues from the state the first one left, so the order is fixed.
  s.v1 ^= 0xdd;
  out.second = s.finish_half();
  return out;
}

}  // namespace kelmo::perfect_hash
