// The program's URL parser against node's WHATWG URL parser: for every
// input that either accepts, both agree on acceptance, scheme, host, port,
// path, query, fragment, user name, password and origin, unless the
// difference is one of the few known ones listed below, each with its reason.
//
// Half the inputs are the fuzzer's bytes as they stand; the other half are
// built from the pieces addresses are made of (schemes, slashes, user
// names, hosts in any case, with trailing dots, IDN, percent escapes and
// IP forms, ports, dot segments), so that mutations stay near the rules.
#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/uidna.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/url.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/node_oracle.hpp"
#include "text/utf8.hpp"

namespace {

using kelmo::fuzz::shown;

constexpr std::array<const char*, 20> schemes = {
    "https",      "HTTPS", "http",   "HtTp",    "wss", "ws",    "ftp", "file",   "app",     "foo",
    "javascript", "data",  "mailto", "a+b-c.d", "h t", "1http", "",    "https ", "ht\ttps", "blob"};
constexpr std::array<const char*, 10> after_scheme = {"//",  "/",   "",     "\\\\", "///",
                                                      "/\\", "\\/", "////", " //",  "\t//"};
constexpr std::array<const char*, 10> userinfos = {"",       "",   "",     "user@", "user:pass@",
                                                   "u%40x@", ":@", "a@b@", "@",     "us er:p\"w@"};
constexpr std::array<const char*, 48> hosts = {"app.kelmo.io",
                                               "APP.Kelmo.IO",
                                               "x.kelmo.io.",
                                               "kelmo.io",
                                               "\xC3\x84PP.kelmo.io",
                                               "xn--pp-gka.kelmo.io",
                                               "app%2ekelmo%2eio",
                                               "APP%2EKELMO.io",
                                               "127.0.0.1",
                                               "0x7f.1",
                                               "0177.0.0.1",
                                               "4294967295",
                                               "4294967296",
                                               "[::1]",
                                               "[0:0::1]",
                                               "[::ffff:1.2.3.4]",
                                               "[1:2:3:4:5:6:7:8]",
                                               "[v1.x]",
                                               "m\xC3\xBCnchen.de",
                                               "fa\xC3\x9F.de",
                                               "evil\xE3\x80\x82kelmo.io",
                                               "\xEF\xBD\x8B\xEF\xBD\x85lmo.io",
                                               "a b",
                                               "a%20b",
                                               "",
                                               "localhost",
                                               "%zz",
                                               "xn--",
                                               "a..b",
                                               "1.2.3",
                                               "1.2.3.4.5",
                                               "0x",
                                               "09.1",
                                               "foo.123",
                                               "1.2.3.4.",
                                               "[::1",
                                               "::1]",
                                               "a%00b",
                                               "a\xC2\xAD"
                                               "b",
                                               "LOCALHOST.",
                                               "xn--ls8h",
                                               "\xF0\x9F\x98\x80.io",
                                               "A\xCC\x8A.io",
                                               "%C3%84pp.io",
                                               "%E3%80%82",
                                               "0.0.0.0",
                                               "[::]",
                                               "x_y.io"};
constexpr std::array<const char*, 13> ports = {"",      "",    "",       ":",      ":443",
                                               ":0443", ":80", ":65535", ":65536", ":99999999999",
                                               ":-1",   ":8a", ": 8"};
constexpr std::array<const char*, 24> segments = {
    "a", "A", ".", "..",       "%2e",  "%2E%2e", ".%2E", "",    "%",    "%zz", " ", "\"",
    "<", "`", "{", "\xC3\xA9", "a\\b", "\t",     ";",    "%00", "\x7F", "C:",  "|", "?"};
constexpr std::array<const char*, 8> queries = {"",        "",          "?",  "?a=b",
                                                "?'\"<>`", "?\xC3\xA9", "?#", "? x"};
constexpr std::array<const char*, 7> fragments = {"", "", "#", "#x", "#\"<>`", "#\xC3\xA9", "# "};

template <std::size_t N>
std::string pick(FuzzedDataProvider& in, const std::array<const char*, N>& choices) {
  return choices[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

std::string built_address(FuzzedDataProvider& in) {
  std::string text = pick(in, schemes) + ":" + pick(in, after_scheme) + pick(in, userinfos) +
                     pick(in, hosts) + pick(in, ports);
  const auto depth = in.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < depth; ++i) text += (in.ConsumeBool() ? "/" : "\\") + pick(in, segments);
  text += pick(in, queries) + pick(in, fragments);
  // A few bytes of the fuzzer's own, anywhere.
  const auto extra = in.ConsumeIntegralInRange<int>(0, 2);
  for (int i = 0; i < extra && !text.empty(); ++i) {
    const auto at = in.ConsumeIntegralInRange<std::size_t>(0, text.size());
    text.insert(at, 1, static_cast<char>(in.ConsumeIntegral<std::uint8_t>()));
  }
  return text;
}

std::string node_search(const std::optional<std::string>& part, char mark) {
  if (!part || part->empty()) return "";
  return std::string(1, mark) + *part;
}

bool is_dot_segment(std::string_view s, bool two) {
  std::string lower;
  for (const char c : s)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (two) return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
  return lower == "." || lower == "%2e";
}

// A path with its dot segments resolved by the URL Standard's rule: ".."
// drops the segment before it, "." goes, and either, when last, leaves an
// empty last segment.
std::string resolve_dot_segments(std::string_view path) {
  std::vector<std::string_view> segments;
  bool first = true;
  while (!path.empty() || first) {
    first = false;
    if (path.starts_with('/')) path.remove_prefix(1);
    const std::size_t end = path.find('/');
    const std::string_view segment = path.substr(0, end);
    const bool last = end == std::string_view::npos;
    if (is_dot_segment(segment, true)) {
      if (!segments.empty()) segments.pop_back();
      if (last) segments.emplace_back();
    } else if (is_dot_segment(segment, false)) {
      if (last) segments.emplace_back();
    } else {
      segments.push_back(segment);
    }
    path = last ? std::string_view() : path.substr(end);
  }
  std::string out;
  for (const std::string_view segment : segments) out += "/" + std::string(segment);
  return out;
}

bool has_dot_segment(std::string_view path) { return resolve_dot_segments(path) != path; }

// The known differences in paths, both in node 20's parser (ada 2.9),
// where the program follows the URL Standard:
// - A path that holds a segment beginning with "." that is no dot segment
//   (".x", ".4") keeps a later "." or ".." segment in node: for
//   "https://h/a/.x/b/." node answers the path "/a/.x/b/.", the Standard
//   (and WebKit, which hands the program its page addresses) "/a/.x/b/".
//   Accepted when the program's path is node's with its dot segments
//   resolved.
// - A URL of a scheme that is not special whose path is only ".."
//   segments, such as "foo://h/..": the Standard's path state shortens the
//   empty path and then appends an empty segment, giving "/"; node leaves
//   the path empty (though it gives "/" for "foo://h/a/.."). The program
//   never admits nor opens such schemes.
// - A file URL whose first path segment begins with a drive letter and
//   goes on ("c:x", "c:@"): node never lets a ".." remove it, as if it were
//   the drive letter itself; the Standard keeps only a segment that is
//   exactly a drive letter ("file:///c:x/.." is "file:///" there, "file:///c:x/"
//   in node). The program judges no file URL.
bool starts_with_longer_drive_letter(std::string_view path) {
  return path.size() > 3 && path[0] == '/' && std::isalpha(static_cast<unsigned char>(path[1])) &&
         (path[2] == ':' || path[2] == '|') && path[3] != '/';
}

// Known in acceptance: hosts that node's IDNA lets through and UTS #46
// refuses, as ICU runs it for the program and for WebKit, which hands the
// program its page addresses. Seen: a label that breaks the Bidi rule
// (CheckBidi), such as Latin letters followed by an Arabic one
// ("xn--pp-oke", "pp" and U+075A); a Punycode label that decodes to ASCII
// only ("xn--pp-" is "pp"), which UTS #46 counts as an error. Accepted when
// ICU, with the URL Standard's options, refuses the very host node gave.
bool icu_refuses(const nlohmann::json& theirs) {
  const std::string host = theirs["hostname"].get<std::string>();
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* idna =
      uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                          UIDNA_NONTRANSITIONAL_TO_UNICODE,
                      &status);
  char out[1024];
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  uidna_nameToASCII_UTF8(idna, host.data(), static_cast<std::int32_t>(host.size()), out, sizeof out,
                         &info, &status);
  uidna_close(idna);
  // The checks the URL Standard leaves out: hyphens and lengths.
  constexpr std::uint32_t unchecked = UIDNA_ERROR_HYPHEN_3_4 | UIDNA_ERROR_LEADING_HYPHEN |
                                      UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_EMPTY_LABEL |
                                      UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;
  return U_FAILURE(status) || (info.errors & ~unchecked) != 0;
}

bool is_known_difference(const fw::Url& ours, const nlohmann::json& theirs) {
  const std::string path = theirs["pathname"].get<std::string>();
  if (ours.scheme == "file" && starts_with_longer_drive_letter(path)) return true;
  if (has_dot_segment(path)) return ours.path == resolve_dot_segments(path);
  return !fw::is_special_scheme(ours.scheme) && ours.path == "/" && path.empty();
}

void compare(const std::string& text) {
  const std::optional<fw::Url> ours = fw::parse_url(text);
  const nlohmann::json theirs = kelmo::fuzz::ask_node("url", {text});
  const bool they_accept = theirs.value("ok", false);
  if (!ours && !they_accept) return;
  const std::string report = "input " + shown(text) + "\n  node: " + theirs.dump() +
                             "\n  ours: " + (ours ? shown(ours->href()) : std::string("refused"));
  if (!ours && they_accept && icu_refuses(theirs)) return;
  FUZZ_CHECK(ours.has_value() == they_accept, report);
  FUZZ_CHECK(ours->scheme + ":" == theirs["protocol"].get<std::string>(), report);
  FUZZ_CHECK(ours->host == theirs["hostname"].get<std::string>(), report);
  FUZZ_CHECK((ours->port ? std::to_string(*ours->port) : "") == theirs["port"].get<std::string>(),
             report);
  FUZZ_CHECK(
      ours->path == theirs["pathname"].get<std::string>() || is_known_difference(*ours, theirs),
      report);
  FUZZ_CHECK(node_search(ours->query, '?') == theirs["search"].get<std::string>(), report);
  FUZZ_CHECK(node_search(ours->fragment, '#') == theirs["hash"].get<std::string>(), report);
  FUZZ_CHECK(ours->username == theirs["username"].get<std::string>(), report);
  FUZZ_CHECK(ours->password == theirs["password"].get<std::string>(), report);
  FUZZ_CHECK(ours->origin() == theirs["origin"].get<std::string>(), report);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzedDataProvider in(data + 1, size - 1);
  // Node reads its input as UTF-8, so both parsers get the same valid text.
  const std::string text = kelmo::text::lossy_utf8(
      (data[0] & 1) != 0 ? built_address(in) : in.ConsumeRemainingBytesAsString());
  compare(text);
  return 0;
}
