#include "framework/core/local_scheme.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manifest/assets/asset_store.hpp"
#include "tests/assets/test_files.hpp"

namespace {

using kelmo::testing::web_asset;

// The real store, noting every key it is asked for.
class RecordingStore final : public fw::AssetProvider {
 public:
  std::optional<std::vector<std::uint8_t>> asset_get(std::string_view key) const override {
    asked.emplace_back(key);
    return store.asset_get(key);
  }
  std::vector<fw::AssetEntry> asset_list() const override { return store.asset_list(); }
  std::vector<std::string_view> asset_script_hashes(std::string_view page) const override {
    return store.asset_script_hashes(page);
  }

  kelmo::AssetStore store;
  mutable std::vector<std::string> asked;
};

struct PathCase {
  std::string request;
  std::string served;  // the key that answers
  std::size_t asks;    // how many keys were tried
};

TEST(LocalScheme, answers_every_path_by_the_rule) {
  const std::string long_path = "/" + std::string(10000, 'a');
  const std::vector<PathCase> cases{
      {"/", "/index.html", 1},
      {"", "/index.html", 1},
      {"/index.html", "/index.html", 1},
      {"/index.html/", "/index.html", 1},
      {"/index", "/index.html", 2},
      {"/splash", "/splash.html", 2},
      {"/splash.html/", "/splash.html", 1},
      {"/splash%2Ehtml", "/splash.html", 1},
      {"/splash%2ehtml", "/splash.html", 1},
      {"/style.css", "/style.css", 1},
      {"/vazirmatn-var.woff2", "/vazirmatn-var.woff2", 1},
      {"/Index.html", "/index.html", 4},
      {"/missing.png", "/index.html", 4},
      {"/app.js.map", "/index.html", 4},
      {"/../etc/passwd", "/index.html", 4},
      {"/%2E%2E/%2E%2E/etc/passwd", "/index.html", 4},
      {"/%00", "/index.html", 4},
      {"/index.html%00", "/index.html", 4},
      {"/%FF%FE%C0%AF", "/index.html", 4},
      {"/%", "/index.html", 4},
      {"/%zz", "/index.html", 4},
      {"//", "/index.html", 4},  // the key "/" is no asset
      {long_path, "/index.html", 4},
  };
  for (const auto& c : cases) {
    RecordingStore store;
    const auto response = fw::serve_local(store, c.request);
    ASSERT_TRUE(response.has_value()) << c.request;
    EXPECT_EQ(response->key, c.served) << c.request;
    EXPECT_EQ(store.asked.size(), c.asks) << c.request;
    EXPECT_EQ(response->body, *store.store.asset_get(c.served)) << c.request;
  }
}

TEST(LocalScheme, unknown_paths_get_the_file_manager_page) {
  const kelmo::AssetStore store;
  for (const std::string path : {"/Index.html", "/missing.png", "/app.js.map"}) {
    EXPECT_EQ(fw::serve_local(store, path)->body, web_asset("index.html")) << path;
  }
}

TEST(LocalScheme, tries_the_candidates_in_order) {
  RecordingStore store;
  fw::serve_local(store, "/missing.png");
  EXPECT_EQ(store.asked, (std::vector<std::string>{"/missing.png", "/missing.png.html",
                                                   "/missing.png/index.html", "/index.html"}));
}

struct KeyCase {
  std::string request;
  std::string key;
};

TEST(LocalScheme, key_of_request_path) {
  const std::vector<KeyCase> cases{
      {"", "/index.html"},
      {"/", "/index.html"},
      {"index.html", "/index.html"},
      {"/a%20b.txt", "/a b.txt"},
      {"/a/b/", "/a/b"},
      {"/a//", "/a/"},
      {"//x", "//x"},
      {"/%e2%82%ac", "/\xe2\x82\xac"},
      {"/100%", "/100%"},
      {"/%4", "/%4"},
      {"/%g1", "/%g1"},
      {"/%252E", "/%2E"},  // decoded once only
      {"/%FFa",
       "/\xef\xbf\xbd"
       "a"},
      {"/%E0%80", "/\xef\xbf\xbd\xef\xbf\xbd"},                 // overlong lead, then a stray byte
      {"/%F0%9F%98", "/\xef\xbf\xbd"},                          // a cut four-byte sequence
      {"/%ED%A0%80", "/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"/%F4%90%80%80", "/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // past U+10FFFF
      {"/\xd8\xb3", "/\xd8\xb3"},                                              // raw UTF-8 stays
  };
  for (const auto& c : cases) EXPECT_EQ(fw::local_asset_key(c.request), c.key) << c.request;
}

TEST(LocalScheme, fails_only_without_the_fallback_page) {
  class EmptyStore final : public fw::AssetProvider {
   public:
    std::optional<std::vector<std::uint8_t>> asset_get(std::string_view) const override {
      return std::nullopt;
    }
    std::vector<fw::AssetEntry> asset_list() const override { return {}; }
    std::vector<std::string_view> asset_script_hashes(std::string_view) const override {
      return {};
    }
  };
  EXPECT_FALSE(fw::serve_local(EmptyStore(), "/").has_value());
}

struct TypeCase {
  std::string key;
  std::string content_type;
};

TEST(LocalScheme, content_type_follows_the_extension) {
  const std::vector<TypeCase> cases{
      {"/index.html", "text/html; charset=utf-8"},
      {"/app.js", "text/javascript; charset=utf-8"},
      {"/style.css", "text/css; charset=utf-8"},
      {"/icon.svg", "image/svg+xml"},
      {"/icon.png", "image/png"},
      {"/favicon.ico", "image/x-icon"},
      {"/vazirmatn.woff2", "font/woff2"},
      {"/A.PNG", "image/png"},
      {"/no-extension", "application/octet-stream"},
      {"/dir.d/file", "application/octet-stream"},
      {"/.hidden", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::content_type_for(c.key), c.content_type) << c.key;
  EXPECT_EQ(fw::mime_type_of("text/html; charset=utf-8"), "text/html");
  EXPECT_EQ(fw::mime_type_of("image/png"), "image/png");
}

TEST(LocalScheme, response_carries_the_type_of_the_answering_asset) {
  const kelmo::AssetStore store;
  const auto missing = fw::serve_local(store, "/missing.png");
  EXPECT_EQ(missing->content_type, "text/html; charset=utf-8");
  EXPECT_EQ(missing->mime_type, "text/html");
  EXPECT_EQ(fw::serve_local(store, "/icon.png")->mime_type, "image/png");
}

}  // namespace
