#include "manifest/assets/asset_store.hpp"

#include <array>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include "perfect_hash/generate.hpp"
#include "tests/assets/test_files.hpp"

namespace {

using kelmo::AssetStore;
using kelmo::testing::read_bytes;
using kelmo::testing::web_asset;

// Keys packed from web/assets under their own names.
const std::vector<std::string> source_files{"index.html", "style.css", "capacitor-bridge.js",
                                            "splash.html", "icon.svg"};

std::vector<std::string> expected_keys() {
  std::vector<std::string> keys{"/icon.png",    "/kelmo-logo.svg",  "/kelmo-logo-180.png",
                                "/favicon.ico", "/vazirmatn.woff2", "/vazirmatn-var.woff2",
                                "/app.js"};
  for (const auto& file : source_files) keys.push_back("/" + file);
  return keys;
}

TEST(AssetStore, lists_every_key_once_with_two_pairs_sharing_a_stream) {
  const auto rows = AssetStore().asset_list();
  std::set<std::string> keys;
  std::set<const std::uint8_t*> streams;
  for (const auto& row : rows) {
    keys.emplace(row.key);
    streams.insert(row.stream.data());
  }
  const auto expected = expected_keys();
  EXPECT_EQ(keys, std::set<std::string>(expected.begin(), expected.end()));
  EXPECT_EQ(rows.size(), expected.size());
  EXPECT_EQ(streams.size(), expected.size() - 2);
  EXPECT_EQ(rows.size(), 12u);
}

TEST(AssetStore, table_has_three_displacement_pairs) {
  EXPECT_EQ(kelmo::embedded_asset_table.assets.displacements.size(), 3u);
}

TEST(AssetStore, every_key_is_found_in_its_slot) {
  const AssetStore store;
  for (const auto& key : expected_keys()) {
    const fw::AssetEntry* row = kelmo::embedded_asset_table.assets.find(key);
    ASSERT_NE(row, nullptr) << key;
    EXPECT_EQ(row->key, key);
    EXPECT_TRUE(store.asset_get(key).has_value()) << key;
  }
}

TEST(AssetStore, near_miss_keys_are_not_found) {
  const AssetStore store;
  const std::vector<std::string> near_misses{"/Index.html",
                                             "/index.htm",
                                             "/index.html/",
                                             "index.html",
                                             "/index.html ",
                                             "//index.html",
                                             "/INDEX.HTML",
                                             "%2Findex.html",
                                             "/index%2Ehtml",
                                             "/icon.SVG",
                                             "/app.js.map",
                                             "/",
                                             "",
                                             std::string("/index.html\0", 12),
                                             "/vazirmatn.woff",
                                             "/kelmo-logo-180.PNG"};
  for (const auto& key : near_misses) {
    EXPECT_FALSE(store.asset_get(key).has_value()) << key;
    EXPECT_EQ(kelmo::embedded_asset_table.assets.find(key), nullptr) << key;
  }
}

TEST(AssetStore, decodes_each_source_file_to_its_bytes) {
  const AssetStore store;
  for (const auto& file : source_files) {
    EXPECT_EQ(store.asset_get("/" + file), web_asset(file)) << file;
  }
  EXPECT_EQ(store.asset_get("/app.js"), read_bytes(KELMO_PAGE_SCRIPT_FILE));
}

TEST(AssetStore, shared_pairs_answer_identical_bytes) {
  const AssetStore store;
  EXPECT_EQ(store.asset_get("/icon.svg"), store.asset_get("/kelmo-logo.svg"));
  const auto font = store.asset_get("/vazirmatn.woff2");
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font, store.asset_get("/vazirmatn-var.woff2"));
  EXPECT_EQ(*font, read_bytes(KELMO_FONT_FILE));
}

TEST(AssetStore, font_is_stored_uncompressed_and_everything_else_compressed) {
  for (const auto& row : AssetStore().asset_list()) {
    // Every stream announces a window of 22 bits in its first four bits.
    ASSERT_FALSE(row.stream.empty());
    EXPECT_EQ(row.stream[0] & 0x0f, 0x0b) << row.key;
    const auto decoded = AssetStore().asset_get(row.key);
    ASSERT_TRUE(decoded.has_value()) << row.key;
    if (row.key.ends_with(".woff2")) {
      EXPECT_EQ(row.stream.size(), decoded->size() + 5) << row.key;
    } else {
      EXPECT_LT(row.stream.size(), decoded->size()) << row.key;
    }
  }
}

std::string sha256_source_expression(const std::vector<std::uint8_t>& script) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(script.data(), script.size(), digest.data());
  std::array<unsigned char, 45> base64{};
  EVP_EncodeBlock(base64.data(), digest.data(), digest.size());
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data()), 44) + "'";
}

TEST(AssetStore, script_hashes_are_recomputed_from_the_decoded_scripts) {
  const AssetStore store;
  std::vector<std::string> expected{
      sha256_source_expression(*store.asset_get("/capacitor-bridge.js"))};
  expected.push_back(sha256_source_expression(*store.asset_get("/app.js")));
  for (const std::string page : {"/index.html", "/splash.html", "/missing", ""}) {
    const auto hashes = store.asset_script_hashes(page);
    ASSERT_EQ(hashes.size(), expected.size()) << page;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
      EXPECT_EQ(hashes[i], expected[i]) << page;
      EXPECT_EQ(hashes[i].size(), 53u);
    }
  }
}

TEST(AssetStore, page_script_hash_map_is_empty) {
  const auto& pages = kelmo::embedded_asset_table.page_script_hashes;
  EXPECT_TRUE(pages.displacements.empty());
  EXPECT_TRUE(pages.entries.empty());
  EXPECT_EQ(pages.find("/index.html"), nullptr);
  EXPECT_EQ(pages.find("/splash.html"), nullptr);
}

// A one-row table over the given stream, placed like the real one.
struct SingleAssetTable {
  explicit SingleAssetTable(std::vector<std::uint8_t> bytes) : stream(std::move(bytes)) {
    const auto placement = kelmo::perfect_hash::place_keys({"/a.txt"}, 1);
    displacements = placement->displacements;
    row = {"/a.txt", stream};
    table.assets = {placement->hash_key, displacements, {&row, 1}};
  }
  std::vector<std::uint8_t> stream;
  std::vector<kelmo::perfect_hash::Displacement> displacements;
  fw::AssetEntry row;
  kelmo::AssetTable table;
};

TEST(AssetStore, stream_that_fails_to_decode_answers_nothing) {
  const auto entry = kelmo::embedded_asset_table.assets.find("/style.css");
  ASSERT_NE(entry, nullptr);
  const std::vector<std::uint8_t> intact(entry->stream.begin(), entry->stream.end());
  ASSERT_TRUE(AssetStore(SingleAssetTable(intact).table).asset_get("/a.txt").has_value());

  auto flipped = intact;
  for (std::size_t i = 1; i < flipped.size(); i += 7) flipped[i] ^= 0x5a;
  auto truncated = intact;
  truncated.resize(intact.size() / 2);
  auto trailing = intact;
  trailing.push_back(0);
  const std::vector<std::vector<std::uint8_t>> broken{
      flipped, truncated, trailing, {}, {0xff, 0xff}};
  for (const auto& stream : broken) {
    SingleAssetTable single(stream);
    EXPECT_FALSE(AssetStore(single.table).asset_get("/a.txt").has_value()) << stream.size();
  }
}

TEST(AssetStore, decodes_concurrently_into_buffers_of_its_own) {
  const AssetStore store;
  const auto expected = store.asset_get("/index.html");
  std::vector<std::thread> threads;
  std::array<bool, 8> same{};
  for (bool& each : same) {
    threads.emplace_back([&] {
      bool all = true;
      for (int i = 0; i < 50; ++i) all = all && store.asset_get("/index.html") == expected;
      each = all;
    });
  }
  for (auto& thread : threads) thread.join();
  for (const bool ok : same) EXPECT_TRUE(ok);
}

TEST(AssetStore, each_call_answers_a_fresh_buffer) {
  const AssetStore store;
  auto first = store.asset_get("/splash.html");
  ASSERT_TRUE(first.has_value());
  (*first)[0] ^= 0xff;
  EXPECT_EQ(store.asset_get("/splash.html"), web_asset("splash.html"));
}

}  // namespace
