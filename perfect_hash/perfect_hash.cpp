/*
 * Finds a key's row index at lookup: one SipHash result is cut into three parts, g selects the
 * displacement pair, and displaced_slot mixes in the other two.
 */
#include "perfect_hash/perfect_hash.hpp"

#include "perfect_hash/siphash.hpp"

namespace kelmo::perfect_hash {

KeyHashes key_hashes(std::string_view key, std::uint64_t hash_key) {
  const Hash128 h = siphash13_128(key, 0, hash_key);
  return {static_cast<std::uint32_t>(h.first >> 32), static_cast<std::uint32_t>(h.first),
          static_cast<std::uint32_t>(h.second)};
}

std::optional<std::size_t> perfect_hash_slot(std::string_view key, std::uint64_t hash_key,
                                             std::span<const Displacement> displacements,
                                             std::size_t rows) {
  // Both counts are divisors below.
  if (displacements.empty() || rows == 0) return std::nullopt;
  const KeyHashes h = key_hashes(key, hash_key);
  // A key outside the map gets a slot too, hence the comparison in Map::find.
  return displaced_slot(h, displacements[h.g % displacements.size()], rows);
}

}  // namespace kelmo::perfect_hash
