// SipHash-1-3 with its 128-bit output: the hash of the build's perfect hash
// maps. The packer that places the keys and the program that looks them up
// both use this one implementation, so the slots agree bit for bit.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelmo::perfect_hash {

struct Hash128 {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
};

// Hashes the bytes of `data` with the 128-bit key (k0, k1).
Hash128 siphash13_128(std::string_view data, std::uint64_t k0, std::uint64_t k1);

}  // namespace kelmo::perfect_hash
