/*
 * Splits a pattern text into parts once, then tests URLs against those parts. compile cuts from
 * the back, the fragment first, then query and path, so that host and port remain. matches
 * compares scheme and port exactly and the other parts as globs.
 */
#include "framework/core/url_pattern.hpp"

#include "framework/core/glob.hpp"
#include "framework/core/url.hpp"

namespace fw {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

Result<UrlPattern> UrlPattern::compile(std::string_view text) {
  UrlPattern pattern;
  pattern.text_ = std::string(text);
  const std::size_t scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0)
    return fail("URL pattern without a scheme: " + std::string(text));
  pattern.scheme_ = lower(text.substr(0, scheme_end));
  std::string_view rest = text.substr(scheme_end + 3);

  // The fragment goes first because a "?" or "/" behind "#" belongs to it.
  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    if (hash + 1 < rest.size()) pattern.fragment_ = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  const std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    if (question + 1 < rest.size()) pattern.query_ = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  const std::size_t slash = rest.find('/');
  std::string_view host = rest.substr(0, slash);
  if (slash != std::string_view::npos) {
    std::string_view path = rest.substr(slash);
    if (path != "/") pattern.path_ = std::string(path);
  }
  const std::size_t colon = host.rfind(':');
  if (colon != std::string_view::npos) {
    const std::string port_text(host.substr(colon + 1));
    host = host.substr(0, colon);
    // The length test runs before std::stoul and keeps it from overflowing; "65536" passes it and
    // fails the last test.
    if (port_text.empty() || port_text.find_first_not_of("0123456789") != std::string::npos ||
        port_text.size() > 5 || std::stoul(port_text) > 65535)
      return fail("URL pattern with a bad port: " + std::string(text));
    const auto port = static_cast<std::uint16_t>(std::stoul(port_text));
    if (default_port(pattern.scheme_) != port) pattern.port_ = port;
  }
  if (host.empty()) return fail("URL pattern without a host: " + std::string(text));
  pattern.host_ = lower(host);
  return pattern;
}

bool UrlPattern::matches(std::string_view text) const {
  const std::optional<Url> url = parse_url(text);
  return url && matches(*url);
}

bool UrlPattern::matches(const Url& url) const {
  if (!url.has_authority || url.scheme != scheme_) return false;
  if (!glob_match(host_, url.host)) return false;
  if (url.port != port_) return false;
  if (!glob_match(path_, url.path)) return false;
  // A missing query or fragment is matched as an empty one.
  if (!glob_match(query_, url.query.value_or(""))) return false;
  return glob_match(fragment_, url.fragment.value_or(""));
}

}  // namespace fw
