#include "framework/core/url.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "text/percent.hpp"

namespace fw {
namespace {

constexpr std::string_view kHex = "0123456789ABCDEF";

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
  return out;
}

// Percent-encodes C0 controls, bytes above 0x7E and the `extra` characters.
std::string encode(std::string_view text, std::string_view extra) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7E || extra.find(c) != std::string_view::npos) {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool is_single_dot(std::string_view s) { return s == "." || lower(s) == "%2e"; }

bool is_double_dot(std::string_view s) {
  const std::string l = lower(s);
  return l == ".." || l == ".%2e" || l == "%2e." || l == "%2e%2e";
}

// Resolves "." and ".." segments of an absolute path.
std::string normalise_path(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 1;  // path begins with "/"
  bool trailing_slash = false;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    const bool last = end == path.size();
    if (is_double_dot(segment)) {
      if (!segments.empty()) segments.pop_back();
      trailing_slash = last;
    } else if (is_single_dot(segment)) {
      trailing_slash = last;
    } else {
      segments.push_back(segment);
      trailing_slash = false;
    }
    start = end + 1;
  }
  std::string out;
  for (std::string_view segment : segments) {
    out.push_back('/');
    out.append(segment);
  }
  if (trailing_slash || out.empty()) out.push_back('/');
  return out;
}

bool valid_host(std::string_view host) {
  constexpr std::string_view forbidden = " #%/:<>?@[\\]^|";
  return std::none_of(host.begin(), host.end(), [&](char c) {
    return static_cast<unsigned char>(c) < 0x21 || c == 0x7F ||
           forbidden.find(c) != std::string_view::npos;
  });
}

}  // namespace

bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

std::optional<Url> parse_url(std::string_view input) {
  // Leading and trailing C0 controls and spaces go; tabs and newlines go anywhere.
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20)
    input.remove_prefix(1);
  while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) input.remove_suffix(1);
  std::string text;
  text.reserve(input.size());
  for (char c : input)
    if (c != '\t' && c != '\n' && c != '\r') text.push_back(c);

  Url url;
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(text[0])))
    return std::nullopt;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return std::nullopt;
  }
  url.scheme = lower(std::string_view(text).substr(0, colon));
  std::string_view rest = std::string_view(text).substr(colon + 1);
  const bool special = is_special_scheme(url.scheme);
  auto is_slash = [&](char c) { return c == '/' || (special && c == '\\'); };

  if (special || rest.starts_with("//")) {
    std::size_t skip = 0;
    if (special) {
      while (skip < rest.size() && is_slash(rest[skip])) ++skip;
    } else {
      skip = 2;
    }
    rest.remove_prefix(skip);
    std::size_t end = 0;
    while (end < rest.size() && !is_slash(rest[end]) && rest[end] != '?' && rest[end] != '#') ++end;
    std::string_view authority = rest.substr(0, end);
    rest.remove_prefix(end);
    url.has_authority = true;

    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      std::string_view userinfo = authority.substr(0, at);
      const std::size_t split = userinfo.find(':');
      url.username = encode(userinfo.substr(0, split), "\"#<>?`{}/:;=@[\\]^|");
      if (split != std::string_view::npos)
        url.password = encode(userinfo.substr(split + 1), "\"#<>?`{}/:;=@[\\]^|");
      authority.remove_prefix(at + 1);
    }
    std::string_view host_text = authority;
    const std::size_t port_colon = authority.rfind(':');
    if (port_colon != std::string_view::npos &&
        authority.find(']', port_colon) == std::string_view::npos) {
      std::string_view port_text = authority.substr(port_colon + 1);
      host_text = authority.substr(0, port_colon);
      if (!port_text.empty()) {
        unsigned long value = 0;
        auto [ptr, ec] =
            std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
        if (ec != std::errc() || ptr != port_text.data() + port_text.size() || value > 65535)
          return std::nullopt;
        if (default_port(url.scheme) != static_cast<std::uint16_t>(value))
          url.port = static_cast<std::uint16_t>(value);
      }
    }
    if (host_text.starts_with('[')) {
      if (!host_text.ends_with(']')) return std::nullopt;
      url.host = lower(host_text);
    } else {
      url.host = lower(kelmo::text::percent_decode(host_text));
      if (!valid_host(url.host)) return std::nullopt;
    }
    if (special && url.scheme != "file" && url.host.empty()) return std::nullopt;
  }

  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    url.fragment = encode(rest.substr(hash + 1), "\"<>`");
    rest = rest.substr(0, hash);
  }
  const std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    url.query = encode(rest.substr(question + 1), special ? "\"#<>'" : "\"#<>");
    rest = rest.substr(0, question);
  }
  if (special) {
    std::string path(rest);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    url.path = normalise_path(encode(path, "\"#<>?`{}"));
  } else if (url.has_authority && !rest.empty()) {
    url.path = normalise_path(encode(rest, "\"#<>?`{}"));
  } else {
    url.path = encode(rest, "");
  }
  return url;
}

std::string Url::href() const {
  std::string out = scheme + ":";
  if (has_authority) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += host;
    if (port) out += ":" + std::to_string(*port);
  }
  out += path;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::string Url::origin() const {
  if (!has_authority || host.empty() || scheme == "file") return "null";
  std::string out = scheme + "://" + host;
  if (port) out += ":" + std::to_string(*port);
  return out;
}

}  // namespace fw
