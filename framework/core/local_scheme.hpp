// What the local scheme answers for a request path: the rule the program's
// pages rely on, shared by every backend's scheme handler.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/asset_provider.hpp"
#include "framework/core/url_pattern.hpp"

namespace fw {

// The page every unknown path falls back to.
inline constexpr std::string_view local_fallback_key = "/index.html";

struct LocalResponse {
  std::string key;  // the asset that answered
  std::vector<std::uint8_t> body;
  std::string_view content_type;  // the Content-Type header ("text/html; charset=utf-8")
  std::string_view mime_type;     // the type alone ("text/html")
};

// The asset key of a request path: one trailing "/" dropped, percent-escapes
// decoded (bytes that are not UTF-8 become U+FFFD), an empty path taken as
// "index.html", and exactly one leading "/".
std::string local_asset_key(std::string_view request_path);

// The keys asked for in turn: the key, the key + ".html", the key +
// "/index.html", then the fallback page.
std::vector<std::string> local_candidates(std::string_view key);

// The Content-Type of an asset by the extension of its key.
std::string_view content_type_for(std::string_view key);

// The type of a Content-Type value without its parameters.
std::string_view mime_type_of(std::string_view content_type);

// The first candidate the provider answers; nothing only when even the
// fallback page is missing.
std::optional<LocalResponse> serve_local(const AssetProvider& assets,
                                         std::string_view request_path);

// Whether a document of `origin` (a request's Origin header) may read local
// assets across origins, which the scheme then allows it by CORS headers:
// the program's own origin always, another when one of `readers` (from the
// application description) matches it.
bool may_read_local_assets(std::string_view origin, std::span<const UrlPattern> readers);

}  // namespace fw
