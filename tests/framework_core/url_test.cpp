#include "framework/core/url.hpp"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(UrlParser, SerialisesSpecialUrlsTheWayBrowsersDo) {
  struct Case {
    const char* input;
    const char* href;
  } cases[] = {
      {"HTTPS://App.Kelmo.IO", "https://app.kelmo.io/"},
      {"https://app.kelmo.io:443/a/./b/../c?q=1#f", "https://app.kelmo.io/a/c?q=1#f"},
      {"https:\\\\app.kelmo.io\\x", "https://app.kelmo.io/x"},
      {"  https://app.kelmo.io/a b\n", "https://app.kelmo.io/a%20b"},
      {"https://app.kelmo.io:8443", "https://app.kelmo.io:8443/"},
      {"app://localhost/index.html", "app://localhost/index.html"},
      {"https://u:p@h.io/", "https://u:p@h.io/"},
  };
  for (const Case& c : cases) {
    auto url = parse_url(c.input);
    ASSERT_TRUE(url) << c.input;
    EXPECT_EQ(url->href(), c.href) << c.input;
  }
}

TEST(UrlParser, RefusesWhatIsNotAnAbsoluteUrl) {
  for (const char* input : {"", "app.kelmo.io", "://x", "https://", "https://h.io:70000/",
                            "https://a b.io/", "1https://h.io"})
    EXPECT_FALSE(parse_url(input)) << input;
}

TEST(UrlParser, OriginAndHost) {
  EXPECT_EQ(parse_url("https://App.kelmo.io/x?y")->origin(), "https://app.kelmo.io");
  EXPECT_EQ(parse_url("https://app.kelmo.io:8443/")->origin(), "https://app.kelmo.io:8443");
  EXPECT_EQ(parse_url("https://app.kelmo.io/")->host, "app.kelmo.io");
}

}  // namespace
}  // namespace fw
