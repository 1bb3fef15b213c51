// Build-time placement of a perfect hash map's keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "perfect_hash/perfect_hash.hpp"

namespace kelmo::perfect_hash {

struct Placement {
  std::uint64_t hash_key = 0;
  std::vector<Displacement> displacements;
  // slot_of[i] is the slot of the i-th key given.
  std::vector<std::size_t> slot_of;
};

// One displacement pair per five keys, rounded up.
inline constexpr std::size_t keys_per_displacement = 5;

// Finds a hash key and displacement pairs that give each of the distinct
// `keys` a slot of its own. The search is seeded with `seed`, so one set of
// keys always gives the same placement. Nothing for an empty or repeated key
// set, or when no placement was found within the search budget.
std::optional<Placement> place_keys(const std::vector<std::string>& keys, std::uint64_t seed);

}  // namespace kelmo::perfect_hash
