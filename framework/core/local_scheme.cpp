/*
 * Turns a request path into an asset key, the key into a list of candidates, and answers with the
 * first one the provider has. The content type follows from the key that answered, not from the
 * path requested. A separate check decides which origins may read the assets. Nothing here keeps
 * state between calls.
 */
#include "framework/core/local_scheme.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "framework/core/window.hpp"
#include "text/percent.hpp"
#include "text/utf8.hpp"

namespace fw {
namespace {

// A dot counts only in the last segment: "/v1.2/page" has no extension, while "/app.min.js" gives
// "js".
std::string_view extension_of(std::string_view key) {
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return key.substr(dot + 1);
}

// Folds ASCII letters only, whatever the locale, so "PNG" equals "png".
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct KnownType {
  std::string_view extension;
  std::string_view content_type;
};

// Text types carry their character set: the pages and scripts are UTF-8.
constexpr std::array<KnownType, 16> known_types{{
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"txt", "text/plain; charset=utf-8"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ico", "image/x-icon"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
}};

}  // namespace

// The trailing slash goes before decoding, so an escaped one at the end is not dropped.
// "/my%20page/" becomes "/my page", and "/" becomes "/index.html".
std::string local_asset_key(std::string_view request_path) {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string name = kelmo::text::lossy_utf8(kelmo::text::percent_decode(request_path));
  if (name.empty()) return "/index.html";
  if (name.front() == '/') name.erase(0, 1);
  return "/" + name;
}

// For "/about" these are "/about", "/about.html", "/about/index.html" and "/index.html". The exact
// key comes first, so a real file wins over a page of the same name.
std::vector<std::string> local_candidates(std::string_view key) {
  const std::string base(key);
  return {base, base + ".html", base + "/index.html", std::string(local_fallback_key)};
}

std::string_view content_type_for(std::string_view key) {
  const std::string_view extension = extension_of(key);
  for (const auto& known : known_types) {
    if (equals_ignoring_case(extension, known.extension)) return known.content_type;
  }
  return "application/octet-stream";
}

// Without a ";" find gives npos, and substr then takes the whole text, as for "image/png".
std::string_view mime_type_of(std::string_view content_type) {
  return content_type.substr(0, content_type.find(';'));
}

std::optional<LocalResponse> serve_local(const AssetProvider& assets,
                                         std::string_view request_path) {
  // The candidates own their text, so they outlast the temporary key they are built from, and the
  // one that answers can be moved out.
  for (std::string& key : local_candidates(local_asset_key(request_path))) {
    if (auto body = assets.asset_get(key)) {
      // Taken before the key is moved away; the view points to constant text, not into the key, so
      // it stays valid in the response.
      const std::string_view type = content_type_for(key);
      return LocalResponse{std::move(key), std::move(*body), type, mime_type_of(type)};
    }
  }
  return std::nullopt;
}

bool may_read_local_assets(std::string_view origin, std::span<const UrlPattern> readers) {
  // The own origin must match character for character; with no readers every other origin is
  // refused.
  if (origin == local_origin) return true;
  return std::ranges::any_of(readers,
                             [origin](const UrlPattern& reader) { return reader.matches(origin); });
}

}  // namespace fw
