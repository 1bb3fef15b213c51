// The URL parser for the addresses the shell judges: the page addresses
// of admission, start addresses and hand-off addresses. It is the URL
// Standard's basic URL parser for absolute URLs (no base), as browsers
// run it: scheme and host case, IDNA and IPv4/IPv6 hosts, default ports,
// backslashes, dot segments, Windows drive letters in file URLs, opaque
// paths and hosts of other schemes, and the percent-encoding of each part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

struct Url {
  std::string scheme;  // lower case, without ":"
  std::string username;
  std::string password;
  std::string host;                     // serialised; empty for a URL without authority
  std::optional<std::uint16_t> port;    // absent when left out or the scheme's default
  std::string path;                     // "/" at least for special schemes
  std::optional<std::string> query;     // without "?"
  std::optional<std::string> fragment;  // without "#"
  bool has_authority = false;           // the URL has a host, perhaps an empty one

  // The serialised form ("https://host/path?query#fragment").
  std::string href() const;
  // scheme://host[:port] for http, https, ws, wss and ftp, the inner URL's
  // origin for a blob URL of http or https, else "null".
  std::string origin() const;
};

// Nothing when the text is no absolute URL. Bytes that are not UTF-8 are
// taken as U+FFFD.
std::optional<Url> parse_url(std::string_view text);

bool is_special_scheme(std::string_view scheme);
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace fw
