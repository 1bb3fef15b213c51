/*
 * Checks three matchers through tables of accepted and refused texts: shell-like globs, URL
 * patterns, and the rule for who may read local assets. The last one builds on the second, as it
 * takes a list of compiled patterns and adds the application's own origin to them.
 */
#include <gtest/gtest.h>

#include "framework/core/glob.hpp"
#include "framework/core/local_scheme.hpp"
#include "framework/core/url_pattern.hpp"

namespace fw {
namespace {

TEST(Glob, star_is_any_run_and_everything_else_is_itself_case_sensitive) {
  // A star may stand for nothing, so "kelmo-battle-" matches while "kelmo-battle" lacks the dash.
  // The last pattern never finds its "b", which costs a matcher that tries every split of the text
  // a great deal of time.
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "mainx", false},
      {"kelmo-battle-*", "kelmo-battle-", true},
      {"kelmo-battle-*", "kelmo-battle-x1", true},
      {"kelmo-battle-*", "kelmo-battle", false},
      {"private-*", "private-a_b", true},
      {"private-*", "xprivate-a", false},
      {"*a*b*", "xxaxxbxx", true},
      {"*a*b", "ab", true},
      {"a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(glob_match(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

TEST(UrlPattern, origin_patterns_admit_any_path_on_the_default_port_only) {
  const auto app = *UrlPattern::compile("https://app.kelmo.io");
  const auto sub = *UrlPattern::compile("https://*.kelmo.io");
  // The host is compared without regard to case, and 443 is the default port of https. "*." needs
  // a dot before the domain, so kelmo.io and evilkelmo.io fail, while a.b.kelmo.io passes with two
  // labels. The user name before the @ is no part of the host.
  struct Case {
    const char* url;
    bool app, sub;
  } cases[] = {
      {"https://app.kelmo.io/app/file-manager?standalone=1#x", true, true},
      {"https://APP.kelmo.io", true, true},
      {"https://app.kelmo.io:443/x", true, true},
      {"https://app.kelmo.io:8443/", false, false},
      {"http://app.kelmo.io/", false, false},
      {"https://a.b.kelmo.io/", false, true},
      {"https://kelmo.io/", false, false},
      {"https://kelmo.io.evil.com/", false, false},
      {"https://evilkelmo.io/", false, false},
      {"https://user@app.kelmo.io/", true, true},
      {"app://localhost/index.html", false, false},
      {"not a url", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app.matches(c.url), c.app) << c.url;
    EXPECT_EQ(sub.matches(c.url), c.sub) << c.url;
  }
}

TEST(UrlPattern, explicit_path_query_and_port_are_honoured) {
  // Once a pattern spells out port, path and query, each must match; the requests below that lack
  // the port or change the path are refused.
  const auto pattern = *UrlPattern::compile("https://h.io:8443/app/*?a=1");
  EXPECT_TRUE(pattern.matches("https://h.io:8443/app/x?a=1"));
  EXPECT_FALSE(pattern.matches("https://h.io:8443/other?a=1"));
  EXPECT_FALSE(pattern.matches("https://h.io/app/x?a=1"));
  EXPECT_FALSE(UrlPattern::compile("no-scheme"));
  // Ports end at 65535.
  EXPECT_FALSE(UrlPattern::compile("https://h.io:99999"));
}

TEST(LocalAssetReaders, the_own_origin_always_reads_and_others_only_through_a_pattern) {
  const std::vector<UrlPattern> readers = {*UrlPattern::compile("https://*.kelmo.io")};
  EXPECT_TRUE(may_read_local_assets("app://localhost", readers));
  // An empty list of patterns does not shut out the own origin.
  EXPECT_TRUE(may_read_local_assets("app://localhost", {}));
  EXPECT_TRUE(may_read_local_assets("https://app.kelmo.io", readers));
  EXPECT_FALSE(may_read_local_assets("https://app.kelmo.io", {}));
  EXPECT_FALSE(may_read_local_assets("https://kelmo.io.evil.com", readers));
  // The own scheme is not enough: the host has to be localhost.
  EXPECT_FALSE(may_read_local_assets("app://other", readers));
  // Browsers send the text "null" for an opaque origin.
  EXPECT_FALSE(may_read_local_assets("null", readers));
  EXPECT_FALSE(may_read_local_assets("", readers));
}

}  // namespace
}  // namespace fw
