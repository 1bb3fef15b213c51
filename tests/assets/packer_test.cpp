#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <brotli/decode.h>
#include <gtest/gtest.h>

#include "manifest/assets/brotli_decode.hpp"
#include "tests/assets/test_files.hpp"
#include "tests/support/temp_folder.hpp"
#include "tools/asset_packer/asset_pack.hpp"
#include "tools/asset_packer/brotli_stream.hpp"
#include "tools/asset_packer/script_hash.hpp"
#include "tools/asset_packer/table_writer.hpp"

namespace {

using kelmo::asset_packer::Bytes;
using kelmo::testing::bytes_of;

Bytes pattern(std::size_t size) {
  Bytes bytes(size);
  std::uint32_t x = 12345;
  for (auto& b : bytes) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 24);
  return bytes;
}

struct StoreCase {
  std::size_t size;
  std::size_t overhead;
};

TEST(Packer, stored_streams_decode_with_their_few_bytes_of_framing) {
  // Up to 2^16 bytes the length takes four nibbles, up to 2^20 five, then
  // six; past 2^24 a second meta-block begins.
  for (const StoreCase c : {StoreCase{0, 1}, StoreCase{1, 4}, StoreCase{65536, 4},
                            StoreCase{65537, 5}, StoreCase{111152, 5}, StoreCase{1 << 20, 5},
                            StoreCase{(1 << 20) + 1, 5}, StoreCase{(1 << 24) + 3, 8}}) {
    const Bytes content = pattern(c.size);
    const Bytes stream = kelmo::asset_packer::brotli_store(content);
    EXPECT_EQ(stream.size(), c.size + c.overhead) << c.size;
    EXPECT_EQ(stream[0] & 0x0f, 0x0b) << c.size;  // window of 22 bits
    EXPECT_EQ(kelmo::brotli_decode(stream), content) << c.size;
  }
}

TEST(Packer, compressed_streams_decode_to_their_content) {
  for (const Bytes& content :
       {Bytes{}, bytes_of("a"), bytes_of(std::string(100000, 'x')), pattern(300000)}) {
    const auto stream = kelmo::asset_packer::brotli_compress(content);
    ASSERT_TRUE(stream.has_value());
    EXPECT_EQ((*stream)[0] & 0x0f, 0x0b);
    EXPECT_EQ(kelmo::brotli_decode(*stream), content);
  }
}

TEST(Packer, script_hash_is_the_sha256_source_expression) {
  EXPECT_EQ(kelmo::asset_packer::csp_script_hash({}),
            "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(kelmo::asset_packer::csp_script_hash(bytes_of("abc")),
            "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
  // Any change of a script changes its hash.
  EXPECT_NE(kelmo::asset_packer::csp_script_hash(bytes_of("abd")),
            kelmo::asset_packer::csp_script_hash(bytes_of("abc")));
}

class PackerFiles : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& content) {
    const auto path = dir_ / name;
    kelmo::testing::write_file(path, content);
    return path.string();
  }

  kelmo::testing::TempFolder dir_;
};

TEST_F(PackerFiles, aliases_share_one_stream_and_scripts_are_hashed_in_order) {
  kelmo::asset_packer::PackRequest request;
  request.files = {{"/a.js", file("a.js", "let a = 1;")},
                   {"/b.js", file("b.js", "let b = 2;")},
                   {"/f.woff2", file("f.woff2", "wOF2-not-really")}};
  request.aliases = {{"/g.woff2", "/f.woff2"}};
  request.script_hash_keys = {"/b.js", "/a.js"};
  const auto pack = kelmo::asset_packer::pack_assets(request);
  ASSERT_TRUE(pack.has_value()) << pack.error();
  ASSERT_EQ(pack->keys.size(), 4u);
  EXPECT_EQ(pack->streams.size(), 3u);
  EXPECT_EQ(pack->keys[3].key, "/g.woff2");
  EXPECT_EQ(pack->keys[3].stream, pack->keys[2].stream);
  EXPECT_EQ(pack->streams[2].size(), std::string("wOF2-not-really").size() + 4);
  EXPECT_EQ(
      pack->script_hashes,
      (std::vector<std::string>{kelmo::asset_packer::csp_script_hash(bytes_of("let b = 2;")),
                                kelmo::asset_packer::csp_script_hash(bytes_of("let a = 1;"))}));
  const auto source = kelmo::asset_packer::asset_table_source(*pack);
  ASSERT_TRUE(source.has_value());
  EXPECT_NE(source->find("\"/g.woff2\", stream_2"), std::string::npos);
}

TEST_F(PackerFiles, empty_files_pack_and_decode) {
  kelmo::asset_packer::PackRequest request;
  request.files = {{"/empty.txt", file("empty.txt", "")},
                   {"/empty.woff2", file("empty.woff2", "")}};
  const auto pack = kelmo::asset_packer::pack_assets(request);
  ASSERT_TRUE(pack.has_value()) << pack.error();
  for (const auto& stream : pack->streams) EXPECT_EQ(kelmo::brotli_decode(stream), Bytes{});
}

TEST_F(PackerFiles, refuses_bad_requests) {
  const std::string a = file("a.txt", "a");
  using Request = kelmo::asset_packer::PackRequest;
  const std::vector<Request> bad{
      Request{{{"a.txt", a}}, {}, {}},                       // key without "/"
      Request{{{"/a.txt", a}, {"/a.txt", a}}, {}, {}},       // key twice
      Request{{{"/a.txt", a}}, {{"/a.txt", "/a.txt"}}, {}},  // alias over a file
      Request{{{"/a.txt", a}}, {{"/b.txt", "/c.txt"}}, {}},  // alias of nothing
      Request{{{"/a.txt", a}}, {}, {"/b.js"}},               // hash of nothing
      Request{{{"/a.txt", (dir_ / "missing").string()}}, {}, {}},
  };
  for (const auto& request : bad)
    EXPECT_FALSE(kelmo::asset_packer::pack_assets(request).has_value());
}

TEST(Packer, keys_with_any_bytes_become_valid_literals) {
  kelmo::asset_packer::AssetPack pack;
  pack.streams = {kelmo::asset_packer::brotli_store(bytes_of("x"))};
  pack.keys = {{"/q\"uote\\d?1", 0}, {"/\xd8\xb3\x01", 0}};
  const auto source = kelmo::asset_packer::asset_table_source(pack);
  ASSERT_TRUE(source.has_value());
  EXPECT_NE(source->find(R"("/q\042uote\134d\0771")"), std::string::npos);
  EXPECT_NE(source->find(R"("/\330\263\001")"), std::string::npos);
}

}  // namespace
