// A small URL parser for the addresses the shell judges: the page addresses
// of admission, start addresses and hand-off addresses. It follows the URL
// Standard's parsing of special schemes (http, https, ws, wss, ftp, file)
// where it matters for those: case of scheme and host, default ports,
// backslashes, dot segments; other schemes keep their text as it stands.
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
  std::string host;                     // lower case; empty for a URL without authority
  std::optional<std::uint16_t> port;    // absent when left out or the scheme's default
  std::string path;                     // "/" at least for special schemes
  std::optional<std::string> query;     // without "?"
  std::optional<std::string> fragment;  // without "#"
  bool has_authority = false;

  // The serialised form ("https://host/path?query#fragment").
  std::string href() const;
  // scheme://host[:port], or "null" for a URL without a host.
  std::string origin() const;
};

std::optional<Url> parse_url(std::string_view text);

bool is_special_scheme(std::string_view scheme);
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace fw
