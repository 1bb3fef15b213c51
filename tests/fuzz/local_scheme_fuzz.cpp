// The local scheme's path rule for any request path: the asset key and the
// keys tried in turn, against a plain reading of the rule, and the page
// served from a small table of pages that always holds the fallback.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/core/local_scheme.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "text/utf8.hpp"

namespace {

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One trailing "/" dropped; "%" and two hex digits a byte; the bytes as
// UTF-8 with U+FFFD for what is not; empty means "index.html"; one leading
// "/" dropped, and one put back.
std::string reference_key(std::string_view path) {
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2])));
      i += 2;
    } else {
      decoded.push_back(path[i]);
    }
  }
  std::string name = kelmo::text::lossy_utf8(decoded);
  if (name.empty()) return "/index.html";
  if (name.front() == '/') name.erase(0, 1);
  return "/" + name;
}

class Pages final : public fw::AssetProvider {
 public:
  std::optional<std::vector<std::uint8_t>> asset_get(std::string_view key) const override {
    const auto found = pages_.find(std::string(key));
    if (found == pages_.end()) return std::nullopt;
    return std::vector<std::uint8_t>(found->second.begin(), found->second.end());
  }
  std::vector<fw::AssetEntry> asset_list() const override { return {}; }
  std::vector<std::string_view> asset_script_hashes(std::string_view) const override { return {}; }

 private:
  std::map<std::string, std::string> pages_{{"/index.html", "index"},
                                            {"/splash.html", "splash"},
                                            {"/app.js", "script"},
                                            {"/docs/index.html", "docs"},
                                            {"/\xEF\xBF\xBD", "replacement"}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path = kelmo::fuzz::as_text(data, size);
  const std::string report = kelmo::fuzz::shown(path);
  const std::string key = fw::local_asset_key(path);
  FUZZ_CHECK(key == reference_key(path), report + " gave " + kelmo::fuzz::shown(key));
  FUZZ_CHECK(key.starts_with('/') && kelmo::text::is_utf8(key), report);

  const std::vector<std::string> candidates = fw::local_candidates(key);
  const std::vector<std::string> expected = {key, key + ".html", key + "/index.html",
                                             "/index.html"};
  FUZZ_CHECK(candidates == expected, report);

  static const Pages pages;
  const auto response = fw::serve_local(pages, path);
  FUZZ_CHECK(response.has_value(), report);
  std::string first;
  for (const std::string& candidate : expected) {
    if (pages.asset_get(candidate)) {
      first = candidate;
      break;
    }
  }
  FUZZ_CHECK(response->key == first, report);
  FUZZ_CHECK(response->content_type == fw::content_type_for(first), report);
  return 0;
}
