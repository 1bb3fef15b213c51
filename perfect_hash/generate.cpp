/*
 * Searches by trial for a hash key and displacement pairs that give a fixed set of keys distinct
 * slots. place_keys draws hash keys from a seeded generator and hands each to try_hash_key until
 * one yields a complete placement. Slots are tested with displaced_slot, which the lookup also
 * uses, so a stored slot matches a later find only if the table has as many rows as there were
 * keys.
 */
#include "perfect_hash/generate.hpp"

#include <algorithm>
#include <numeric>
#include <set>

namespace kelmo::perfect_hash {
namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Tries one hash key: buckets by g, the largest bucket placed first, each
// with the first pair (d1, d2) that puts all its keys on free slots.
std::optional<Placement> try_hash_key(const std::vector<std::string>& keys,
                                      std::uint64_t hash_key) {
  const std::size_t n = keys.size();
  // Rounds up: 11 keys give (11 + 4) / 5 = 3 buckets.
  const std::size_t bucket_count = (n + keys_per_displacement - 1) / keys_per_displacement;
  std::vector<KeyHashes> hashes;
  for (const auto& key : keys) hashes.push_back(key_hashes(key, hash_key));

  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < n; ++i) buckets[hashes[i].g % bucket_count].push_back(i);
  std::vector<std::size_t> order(bucket_count);
  std::iota(order.begin(), order.end(), 0);
  // Large buckets need several free slots at once, so they go first, while the table is emptiest.
  // The stable sort keeps equal sizes in index order, which keeps the result reproducible.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  Placement placement{hash_key, std::vector<Displacement>(bucket_count),
                      std::vector<std::size_t>(n)};
  std::vector<bool> taken(n, false);
  for (const std::size_t b : order) {
    bool placed = false;
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        std::vector<std::size_t> slots;
        for (const std::size_t key : buckets[b]) {
          const std::size_t slot = displaced_slot(hashes[key], {d1, d2}, n);
          // `taken` is written only once a whole bucket fits, so `slots` must catch two keys of
          // the same bucket colliding.
          if (taken[slot] || std::ranges::find(slots, slot) != slots.end()) break;
          slots.push_back(slot);
        }
        // An early break leaves `slots` short. An empty bucket passes at once with the pair (0,
        // 0).
        if (slots.size() != buckets[b].size()) continue;
        for (std::size_t k = 0; k < slots.size(); ++k) {
          taken[slots[k]] = true;
          placement.slot_of[buckets[b][k]] = slots[k];
        }
        placement.displacements[b] = {d1, d2};
        placed = true;
      }
    }
    if (!placed) return std::nullopt;
  }
  return placement;
}

}  // namespace

std::optional<Placement> place_keys(const std::vector<std::string>& keys, std::uint64_t seed) {
  // Equal keys hash alike under every hash key, so no attempt could separate them.
  if (keys.empty() || std::set<std::string>(keys.begin(), keys.end()).size() != keys.size()) {
    return std::nullopt;
  }
  std::uint64_t state = seed;
  for (int attempt = 0; attempt < 10000; ++attempt) {
    if (auto placement = try_hash_key(keys, splitmix64(state))) return placement;
  }
  return std::nullopt;
}

}  // namespace kelmo::perfect_hash
