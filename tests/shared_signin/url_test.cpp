/*
 * Pins three steps towards the session address: percent-encoding, reducing a return address to a
 * path on the web app, and joining both with the ticket.
 */
#include <gtest/gtest.h>

#include "shared-signin/src/url.hpp"

namespace {

using namespace kelmo::shared_signin;

TEST(PctEncode, keeps_unreserved_bytes_and_encodes_the_rest_upper_case) {
  EXPECT_EQ(pct_encode("a b/c"), "a%20b%2Fc");
  EXPECT_EQ(pct_encode("\xC3\xA9"), "%C3%A9");
  EXPECT_EQ(pct_encode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(pct_encode("?&=#%+"), "%3F%26%3D%23%25%2B");
  // The length is given because the text starts with a NUL byte, at which a plain C string would
  // end.
  EXPECT_EQ(pct_encode(std::string("\0\x7F", 2)), "%00%7F");
}

TEST(SanitizeNext, always_answers_a_path_on_the_web_app) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"https://h/app/x?y=1", "/app/x?y=1"},
      {"https://h", "/"},
      {"", "/"},
      {"https://h?x=1", "/?x=1"},
      {"https://h#top", "/#top"},
      {"https://h//other/x", "/other/x"},
      {"///other/x", "/other/x"},
      {"app/x", "/x"},
      {"/a?u=https://b/c", "/c"},
      {"  /p  ", "/p"},
      {"//", "/"},
      {"javascript:alert(1)", "/"},
      {"https://evil.example\\@h/x", "/x"},
      // What browsers would read as "//evil.example": another host.
      {"/\\evil.example/x", "/evil.example/x"},
      {"https://h/\\\\evil.example", "/evil.example"},
      {"/\t/evil.example", "/evil.example"},
      {"/\\\n\\/\r/x", "/x"},
      {"/a\\b", "/a\\b"},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitize_next(c.in), c.out) << c.in;
}

TEST(SessionUrl, joins_origin_ticket_and_next_encoded) {
  // The "+" must become %2B, since a query decoder may read a bare one as a space.
  EXPECT_EQ(session_url("https://app.example", "t+k/1", "/app/x?y=1"),
            "https://app.example/api/sso/session?ticket=t%2Bk%2F1&next=%2Fapp%2Fx%3Fy%3D1");
}

}  // namespace
