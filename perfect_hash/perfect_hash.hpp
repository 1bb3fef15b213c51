// Static maps from text keys to rows, placed at build time so that every key
// has a slot of its own: a lookup costs one hash and one comparison.
//
// The slot of a key: SipHash-1-3 (128-bit output, key halves 0 and the map's
// hash key) over the key's bytes gives g, f1 (upper and lower 32 bits of the
// first half) and f2 (lower 32 bits of the second half); the displacement
// pair (d1, d2) at g modulo the number of pairs places the key at
// (d2 + f1 * d1 + f2) modulo 2^32, then modulo the number of rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelmo::perfect_hash {

struct Displacement {
  std::uint32_t d1 = 0;
  std::uint32_t d2 = 0;
};

struct KeyHashes {
  std::uint32_t g = 0;
  std::uint32_t f1 = 0;
  std::uint32_t f2 = 0;
};

KeyHashes key_hashes(std::string_view key, std::uint64_t hash_key);

// The row index a key's hashes land on with the displacement pair (d1, d2).
inline std::size_t displaced_slot(const KeyHashes& h, Displacement d, std::size_t rows) {
  const std::uint32_t mixed = d.d2 + h.f1 * d.d1 + h.f2;  // wraps modulo 2^32
  return mixed % rows;
}

// The slot of `key`, or nothing for a map without displacement pairs (then
// nothing is hashed at all).
std::optional<std::size_t> perfect_hash_slot(std::string_view key, std::uint64_t hash_key,
                                             std::span<const Displacement> displacements,
                                             std::size_t rows);

// A map over constant rows that each carry a `key` text member.
template <class Row>
struct Map {
  std::uint64_t hash_key = 0;
  std::span<const Displacement> displacements;
  std::span<const Row> entries;  // in slot order

  const Row* find(std::string_view key) const {
    const auto slot = perfect_hash_slot(key, hash_key, displacements, entries.size());
    if (!slot) return nullptr;
    const Row& row = entries[*slot];
    return row.key == key ? &row : nullptr;
  }
};

}  // namespace kelmo::perfect_hash
