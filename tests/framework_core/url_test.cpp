/*
 * Pins what parse_url makes of an address: the serialised href, the host and the origin, or a
 * refusal. The accepting tests mostly walk tables of input beside expected output, and the
 * refusing ones walk lists of bare inputs. In those loops a failing check prints its input, since
 * one loop body covers the whole list.
 */
#include "framework/core/url.hpp"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(UrlParser, serialises_special_urls_the_way_browsers_do) {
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
    // A fatal check, because url is dereferenced next. It ends the test at the first refused
    // input, while a failed EXPECT lets the loop go on.
    ASSERT_TRUE(url) << c.input;
    EXPECT_EQ(url->href(), c.href) << c.input;
  }
}

// Each as browsers (and node's URL) read it; the program's admission and
// host checks rest on exactly these forms.
TEST(UrlParser, reads_hosts_the_way_browsers_do) {
  struct Case {
    const char* input;
    const char* href;
    const char* host;
    // The text "null" is the origin of foo, mailto and file addresses; a blob address takes the
    // origin of the address inside it.
    const char* origin;
  } cases[] = {
      {"https://0x7f.1/", "https://127.0.0.1/", "127.0.0.1", "https://127.0.0.1"},
      {"https://0177.0.0.1/", "https://127.0.0.1/", "127.0.0.1", "https://127.0.0.1"},
      {"https://4294967295/", "https://255.255.255.255/", "255.255.255.255",
       "https://255.255.255.255"},
      {"https://1.2.3.4./", "https://1.2.3.4/", "1.2.3.4", "https://1.2.3.4"},
      {"https://[0:0::1]/", "https://[::1]/", "[::1]", "https://[::1]"},
      {"https://[1:0:0:2:0:0:0:3]/", "https://[1:0:0:2::3]/", "[1:0:0:2::3]",
       "https://[1:0:0:2::3]"},
      {"https://[::ffff:1.2.3.4]/", "https://[::ffff:102:304]/", "[::ffff:102:304]",
       "https://[::ffff:102:304]"},
      {"https://\xC3\x84PP.kelmo.io/", "https://xn--pp-uia.kelmo.io/", "xn--pp-uia.kelmo.io",
       "https://xn--pp-uia.kelmo.io"},
      // An ideographic full stop is a dot, and full-width letters are letters.
      {"https://evil\xE3\x80\x82kelmo.io/", "https://evil.kelmo.io/", "evil.kelmo.io",
       "https://evil.kelmo.io"},
      {"https://\xEF\xBD\x81pp.kelmo.io/", "https://app.kelmo.io/", "app.kelmo.io",
       "https://app.kelmo.io"},
      {"https://app%2Ekelmo%2eio/", "https://app.kelmo.io/", "app.kelmo.io",
       "https://app.kelmo.io"},
      {"https://fa\xC3\x9F.de/", "https://xn--fa-hia.de/", "xn--fa-hia.de",
       "https://xn--fa-hia.de"},
      {"https://h:0443/", "https://h/", "h", "https://h"},
      {"https://a@b@h/", "https://a%40b@h/", "h", "https://h"},
      {"https://h/a\\b/../c", "https://h/a/c", "h", "https://h"},
      // Other schemes keep their host's case and their path as written.
      {"foo://EXAMPLE.com/A/../b", "foo://EXAMPLE.com/b", "EXAMPLE.com", "null"},
      {"mailto:Someone@Example.com", "mailto:Someone@Example.com", "", "null"},
      {"a:b c", "a:b c", "", "null"},
      {"web+x:/.//p", "web+x:/.//p", "", "null"},
      {"blob:https://a.com/x", "blob:https://a.com/x", "", "https://a.com"},
      {"file:///C|/x/../..", "file:///C:/", "", "null"},
      {"file://localhost/etc", "file:///etc", "", "null"},
      {"file://HOST/x", "file://host/x", "host", "null"},
  };
  for (const Case& c : cases) {
    const auto url = parse_url(c.input);
    ASSERT_TRUE(url) << c.input;
    EXPECT_EQ(url->href(), c.href) << c.input;
    EXPECT_EQ(url->host, c.host) << c.input;
    EXPECT_EQ(url->origin(), c.origin) << c.input;
  }
}

// Several entries sit just past a limit: 4294967296 needs 33 bits, 65536 is one above the highest
// port, 09 is no octal number, and nine groups are one too many for IPv6. The host foo.123 ends in
// a number, so it is read as an IPv4 address and fails.
TEST(UrlParser, refuses_hosts_that_browsers_refuse) {
  for (const char* input :
       {"https://foo.123/", "https://4294967296/", "https://1.2.3.4.5/", "https://09.1/",
        "https://[::1/", "https://[1:2:3:4:5:6:7:8:9]/", "https://xn--/",
        "https://\xE2\x80\x8D.com/", "https://a%00b/", "https://a^b/", "https://%zz/", "foo://a b/",
        "https://h:65536/", "https://h:99999999999/"})
    EXPECT_FALSE(parse_url(input)) << input;
}

TEST(UrlParser, refuses_what_is_not_an_absolute_url) {
  for (const char* input : {"", "app.kelmo.io", "://x", "https://", "https://h.io:70000/",
                            "https://a b.io/", "1https://h.io"})
    EXPECT_FALSE(parse_url(input)) << input;
}

TEST(UrlParser, origin_and_host) {
  EXPECT_EQ(parse_url("https://App.kelmo.io/x?y")->origin(), "https://app.kelmo.io");
  // 8443 is not the https default, so it stays in the origin.
  EXPECT_EQ(parse_url("https://app.kelmo.io:8443/")->origin(), "https://app.kelmo.io:8443");
  EXPECT_EQ(parse_url("https://app.kelmo.io/")->host, "app.kelmo.io");
}

}  // namespace
}  // namespace fw
