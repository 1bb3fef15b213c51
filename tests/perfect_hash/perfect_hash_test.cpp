#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "perfect_hash/generate.hpp"
#include "perfect_hash/perfect_hash.hpp"
#include "perfect_hash/siphash.hpp"

namespace {

struct Row {
  std::string key;
};

std::vector<std::string> keys_of(std::size_t count) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < count; ++i) keys.push_back("/asset-" + std::to_string(i) + ".bin");
  return keys;
}

TEST(PerfectHash, every_key_gets_a_slot_of_its_own) {
  for (const std::size_t count : {1u, 2u, 5u, 6u, 12u, 100u, 1000u}) {
    const auto keys = keys_of(count);
    const auto placement = kelmo::perfect_hash::place_keys(keys, 42);
    ASSERT_TRUE(placement.has_value()) << count;
    EXPECT_EQ(placement->displacements.size(), (count + 4) / 5) << count;
    EXPECT_EQ(std::set<std::size_t>(placement->slot_of.begin(), placement->slot_of.end()).size(),
              count);

    std::vector<Row> rows(count);
    for (std::size_t i = 0; i < count; ++i) rows[placement->slot_of[i]] = {keys[i]};
    const kelmo::perfect_hash::Map<Row> map{placement->hash_key, placement->displacements, rows};
    for (const auto& key : keys) {
      const Row* row = map.find(key);
      ASSERT_NE(row, nullptr) << key;
      EXPECT_EQ(row->key, key);
      EXPECT_EQ(map.find(key + "x"), nullptr);
      EXPECT_EQ(map.find(key.substr(1)), nullptr);
    }
  }
}

TEST(PerfectHash, placement_is_reproducible) {
  const auto keys = keys_of(12);
  const auto a = kelmo::perfect_hash::place_keys(keys, 7);
  const auto b = kelmo::perfect_hash::place_keys(keys, 7);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->hash_key, b->hash_key);
  EXPECT_EQ(a->slot_of, b->slot_of);
}

TEST(PerfectHash, refuses_empty_and_repeated_key_sets) {
  EXPECT_FALSE(kelmo::perfect_hash::place_keys({}, 1).has_value());
  EXPECT_FALSE(kelmo::perfect_hash::place_keys({"/a", "/b", "/a"}, 1).has_value());
}

TEST(PerfectHash, map_without_displacements_finds_nothing) {
  const std::vector<Row> rows{{"/a"}};
  const kelmo::perfect_hash::Map<Row> map{123, {}, rows};
  EXPECT_EQ(map.find("/a"), nullptr);
  EXPECT_FALSE(kelmo::perfect_hash::perfect_hash_slot("/a", 123, {}, 1).has_value());
}

TEST(PerfectHash, slot_follows_the_displacement_rule) {
  const kelmo::perfect_hash::Hash128 h = kelmo::perfect_hash::siphash13_128("/index.html", 0, 99);
  const kelmo::perfect_hash::KeyHashes k = kelmo::perfect_hash::key_hashes("/index.html", 99);
  EXPECT_EQ(k.g, static_cast<std::uint32_t>(h.first >> 32));
  EXPECT_EQ(k.f1, static_cast<std::uint32_t>(h.first));
  EXPECT_EQ(k.f2, static_cast<std::uint32_t>(h.second));
  const std::vector<kelmo::perfect_hash::Displacement> pairs{{3, 5}, {7, 11}, {13, 17}};
  const auto d = pairs[k.g % 3];
  const std::uint32_t mixed = d.d2 + k.f1 * d.d1 + k.f2;
  EXPECT_EQ(kelmo::perfect_hash::perfect_hash_slot("/index.html", 99, pairs, 12), mixed % 12);
}

TEST(SipHash, hash_depends_on_every_byte_and_both_key_halves) {
  const auto base = kelmo::perfect_hash::siphash13_128("/index.html", 0, 1);
  const auto same = kelmo::perfect_hash::siphash13_128("/index.html", 0, 1);
  EXPECT_EQ(base.first, same.first);
  EXPECT_EQ(base.second, same.second);
  for (const auto& other :
       {kelmo::perfect_hash::siphash13_128("/index.htmm", 0, 1),
        kelmo::perfect_hash::siphash13_128("/index.html", 1, 1),
        kelmo::perfect_hash::siphash13_128("/index.html", 0, 2),
        kelmo::perfect_hash::siphash13_128(std::string("/index.html\0", 12), 0, 1)}) {
    EXPECT_NE(base.first, other.first);
    EXPECT_NE(base.second, other.second);
  }
}

}  // namespace
