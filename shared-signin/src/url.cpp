/*
 * Builds the browser's session address and reduces a landing address to a local path. The two
 * steps are separate: session_url encodes next_path as given, so a caller that wants it reduced
 * runs sanitize_next first.
 */
#include "shared-signin/src/url.hpp"

#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::shared_signin {
namespace {

bool is_unreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

std::string pct_encode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      // The high four bits come first: a space, 0x20, becomes "%20".
      encoded += hex[byte >> 4];
      encoded += hex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string sanitize_next(std::string_view address) {
  std::string_view rest = kelmo::text::trim_white_space(address);
  if (const auto scheme_end = rest.find("://"); scheme_end != std::string_view::npos) {
    rest.remove_prefix(scheme_end + 3);
  }
  const auto path_start = rest.find_first_of("/?#");
  if (path_start == std::string_view::npos) return "/";
  rest.remove_prefix(path_start);
  std::string path = rest.front() == '/' ? std::string(rest) : "/" + std::string(rest);
  // Browsers read "\" as "/" and drop tabs and line breaks, so "/\host" and
  // "/\t/host" name another host just as "//host" does: the whole leading
  // run becomes one "/".
  const auto first_kept = path.find_first_not_of("/\\\t\n\r");
  // For "//host/a" first_kept is 2, giving "/host/a". A path made up only of these characters has
  // no kept position and is replaced whole.
  path.replace(0, first_kept == std::string::npos ? path.size() : first_kept, "/");
  return path;
}

std::string session_url(std::string_view origin, std::string_view ticket,
                        std::string_view next_path) {
  std::string url(origin);
  url += "/api/sso/session?ticket=";
  url += pct_encode(ticket);
  url += "&next=";
  url += pct_encode(next_path);
  return url;
}

}  // namespace kelmo::shared_signin
