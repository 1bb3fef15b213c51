// Page-origin patterns of admission: any pattern text compiles or is
// refused without harm, and a compiled pattern admits a page exactly when
// the page's parsed address matches each part of it by the pattern rules.
// Patterns and addresses are built from the pieces grants and pages are
// made of, and from raw bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/url.hpp"
#include "framework/core/url_pattern.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

// An empty entry that appears more than once in these tables raises the odds that a part is left
// out, as three of the seven ports do. The port ":x" and the empty host give patterns that must be
// refused.
constexpr std::array<const char*, 6> schemes = {"https", "HTTPS", "http", "app", "wss", "foo"};
constexpr std::array<const char*, 12> host_globs = {"app.kelmo.io",
                                                    "*.kelmo.io",
                                                    "globepanel.kelmo.io",
                                                    "*",
                                                    "APP.kelmo.IO",
                                                    "*.*.io",
                                                    "kelmo.io",
                                                    "a*b",
                                                    "[::1]",
                                                    "127.0.0.1",
                                                    "*kelmo.io",
                                                    ""};
constexpr std::array<const char*, 7> ports = {"", "", "", ":443", ":8443", ":80", ":x"};
constexpr std::array<const char*, 6> paths = {"", "", "/", "/app/*", "/*", "/a"};
constexpr std::array<const char*, 4> queries = {"", "", "?", "?x=*"};
constexpr std::array<const char*, 4> fragments = {"", "", "#", "#top"};

constexpr std::array<const char*, 6> page_schemes = {"https", "http", "HTTPS", "app", "wss", "ftp"};
// Near misses for the globs above: "*.kelmo.io" takes "a.b.kelmo.io", since a star also runs over
// dots, but neither "kelmo.io" nor "evilkelmo.io", since its dot must be there. "*kelmo.io" takes
// all three.
constexpr std::array<const char*, 14> page_hosts = {
    "app.kelmo.io", "x.kelmo.io",          "a.b.kelmo.io",        "kelmo.io",    "APP.KELMO.IO",
    "evilkelmo.io", "kelmo.io.evil.com",   "x.kelmo.io.",         "localhost",   "127.0.0.1",
    "[::1]",        "xn--pp-uia.kelmo.io", "globepanel.kelmo.io", "a%2Ekelmo.io"};
constexpr std::array<const char*, 6> page_ports = {"", "", ":443", ":8443", ":80", ":0443"};
constexpr std::array<const char*, 6> page_paths = {"/", "", "/app/x", "/a", "/A", "/app"};
constexpr std::array<const char*, 4> page_queries = {"", "?x=1", "?", "?y"};
constexpr std::array<const char*, 3> page_fragments = {"", "#top", "#"};

template <std::size_t N>
std::string pick(FuzzedDataProvider& in, const std::array<const char*, N>& choices) {
  return choices[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

// "*" any run, everything else itself: a table over both prefixes.
bool glob(std::string_view pattern, std::string_view text) {
  // Entry j tells whether the pattern read so far matches the first j bytes of text. For "a*b" on
  // "axb" the rows go 1000, 0100, 0111, 0001, and the last entry is the answer. The extra entry
  // stands for the empty text, which lets "*" match a missing query.
  std::vector<bool> matches(text.size() + 1, false);
  matches[0] = true;
  for (const char p : pattern) {
    std::vector<bool> next(text.size() + 1, false);
    for (std::size_t j = 0; j <= text.size(); ++j)
      next[j] = p == '*' ? matches[j] || (j > 0 && next[j - 1])
                         : j > 0 && matches[j - 1] && text[j - 1] == p;
    matches = std::move(next);
  }
  return matches[text.size()];
}

// ASCII letters only, whatever the locale; bytes of UTF-8 sequences stay as they are.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A pattern split up for admits. An unset port stands for the scheme's default one, and "*" for a
// part that puts no condition on the page.
struct PatternParts {
  std::string scheme, host;
  std::optional<std::uint16_t> port;
  std::string path = "*", query = "*", fragment = "*";
};

// The pattern rules: scheme "://" host [":" port] [path] ["?" query]
// ["#" fragment]; scheme and host in any case; a part left out or empty
// is "*", and so is the path "/"; no port means the default port.
std::optional<PatternParts> parts_of(std::string_view text) {
  PatternParts parts;
  const std::size_t separator = text.find("://");
  if (separator == std::string_view::npos || separator == 0) return std::nullopt;
  parts.scheme = lower(text.substr(0, separator));
  std::string_view rest = text.substr(separator + 3);
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
    if (hash + 1 < rest.size()) parts.fragment = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
  }
  if (const auto mark = rest.find('?'); mark != std::string_view::npos) {
    if (mark + 1 < rest.size()) parts.query = rest.substr(mark + 1);
    rest = rest.substr(0, mark);
  }
  std::string_view host = rest.substr(0, rest.find('/'));
  if (host.size() < rest.size() && rest.substr(host.size()) != "/")
    parts.path = rest.substr(host.size());
  // The last colon divides host and port, so "[::1]:8443" gives "[::1]" and 8443.
  if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
    const std::string_view digits = host.substr(colon + 1);
    // At most five digits reach std::stoul, which therefore cannot throw. "65536" passes this test
    // and is refused by the range test below.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    const unsigned long port = std::stoul(std::string(digits));
    if (port > 65535) return std::nullopt;
    if (fw::default_port(parts.scheme) != port) parts.port = static_cast<std::uint16_t>(port);
    host = host.substr(0, colon);
  }
  if (host.empty()) return std::nullopt;
  parts.host = lower(host);
  return parts;
}

// Scheme and port must be equal, the other parts go through glob. Path, query and fragment keep
// their case, so "/a" does not admit "/A". An absent query or fragment counts as empty text.
bool admits(const PatternParts& pattern, std::string_view page) {
  const auto url = fw::parse_url(page);
  return url && url->has_authority && url->scheme == pattern.scheme &&
         glob(pattern.host, url->host) && url->port == pattern.port &&
         glob(pattern.path, url->path) && glob(pattern.query, url->query.value_or("")) &&
         glob(pattern.fragment, url->fragment.value_or(""));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::string pattern_text, page;
  if (in.ConsumeBool()) {
    pattern_text = pick(in, schemes) + "://" + pick(in, host_globs) + pick(in, ports) +
                   pick(in, paths) + pick(in, queries) + pick(in, fragments);
    page = pick(in, page_schemes) + "://" + pick(in, page_hosts) + pick(in, page_ports) +
           pick(in, page_paths) + pick(in, page_queries) + pick(in, page_fragments);
  } else {
    pattern_text = in.ConsumeRandomLengthString(128);
    // Takes all that is left, so the pattern has to be drawn first.
    page = in.ConsumeRemainingBytesAsString();
  }
  const auto pattern = fw::UrlPattern::compile(pattern_text);
  const auto parts = parts_of(pattern_text);
  const std::string report = kelmo::fuzz::shown(pattern_text) + " on " + kelmo::fuzz::shown(page);
  // Must come before the match check: once both agree on acceptance, a compiled pattern means that
  // parts holds a value to dereference.
  FUZZ_CHECK(pattern.has_value() == parts.has_value(), report);
  if (!pattern) return 0;
  FUZZ_CHECK(pattern->text() == pattern_text, report);
  FUZZ_CHECK(pattern->matches(page) == admits(*parts, page), report);
  return 0;
}
