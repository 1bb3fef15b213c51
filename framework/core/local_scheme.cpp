#include "framework/core/local_scheme.hpp"

#include <array>
#include <utility>

namespace fw {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%" followed by two hex digits is one byte; any other "%" stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or
// the length of its longest ill-formed prefix (at least 1) as a negative
// number, so that each maximal ill-formed part becomes one U+FFFD.
int utf8_sequence(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  int length;
  unsigned char low = 0x80, high = 0xbf;  // the allowed range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= bytes.size()) return -i;
    const unsigned char next = byte(i);
    const bool fits = i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xbf);
    if (!fits) return -i;
  }
  return length;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const int length = utf8_sequence(bytes);
    if (length > 0) {
      out.append(bytes.substr(0, length));
    } else {
      out += "\xef\xbf\xbd";
    }
    bytes.remove_prefix(length > 0 ? length : -length);
  }
  return out;
}

std::string_view extension_of(std::string_view key) {
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return key.substr(dot + 1);
}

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

std::string local_asset_key(std::string_view request_path) {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string name = utf8_lossy(percent_decode(request_path));
  if (name.empty()) return "/index.html";
  if (name.front() == '/') name.erase(0, 1);
  return "/" + name;
}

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

std::string_view mime_type_of(std::string_view content_type) {
  return content_type.substr(0, content_type.find(';'));
}

std::optional<LocalResponse> serve_local(const AssetProvider& assets,
                                         std::string_view request_path) {
  for (std::string& key : local_candidates(local_asset_key(request_path))) {
    if (auto body = assets.asset_get(key)) {
      const std::string_view type = content_type_for(key);
      return LocalResponse{std::move(key), std::move(*body), type, mime_type_of(type)};
    }
  }
  return std::nullopt;
}

}  // namespace fw
