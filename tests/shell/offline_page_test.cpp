#include "src/main/offline_page.hpp"

#include <gtest/gtest.h>

#include "shell_app.hpp"

namespace kelmo::shell {
namespace {

using testing::ShellApp;

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(HtmlEscape, four_replacements_single_quotes_stay) {
  EXPECT_EQ(html_escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  EXPECT_EQ(html_escape("&amp;"), "&amp;amp;");
  EXPECT_EQ(html_escape(""), "");
}

TEST(OfflinePage, shows_the_status_in_its_caption) {
  const std::string page = offline_page_html("File Manager", "https://app.kelmo.io/", 12);
  EXPECT_NE(page.find("<small>\u06a9\u062f\u0650 \u062e\u0637\u0627 \u00b7 error 12</small>"),
            std::string::npos);
  EXPECT_EQ(offline_caption(-3), "\u06a9\u062f\u0650 \u062e\u0637\u0627 \u00b7 error -3");
}

TEST(OfflinePage, keeps_the_template_shape) {
  const std::string page = offline_page_html("File Manager", "https://app.kelmo.io/", 12);
  EXPECT_TRUE(page.starts_with("<!doctype html><html lang=\"fa\" dir=\"rtl\">"));
  EXPECT_TRUE(page.ends_with("</html>"));
  EXPECT_NE(page.find("<title>File Manager</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>File Manager</h1>"), std::string::npos);
  EXPECT_NE(page.find("<button id=\"r\">"), std::string::npos);
  EXPECT_NE(page.find("setInterval(go,10000)"), std::string::npos);
  EXPECT_NE(page.find("location.replace(U)"), std::string::npos);
  EXPECT_EQ(page.find("{{"), std::string::npos);
}

TEST(OfflinePage, a_display_name_cannot_break_out) {
  const std::string page = offline_page_html("<b>A&B</b> \"x\"", "https://app.kelmo.io/", 12);
  EXPECT_EQ(count(page, "&lt;b&gt;A&amp;B&lt;/b&gt; &quot;x&quot;"), 2u);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
}

TEST(OfflinePage, the_start_address_is_escaped_like_the_other_values) {
  const std::string page = offline_page_html(
      "File Manager", "https://app.kelmo.io/a?x=1&y=\"</script><script>alert(1)</script>", 12);
  EXPECT_NE(page.find("var U=\"https://app.kelmo.io/a?x=1&amp;y=&quot;&lt;/script&gt;&lt;script&gt;"
                      "alert(1)&lt;/script&gt;\";"),
            std::string::npos);
  EXPECT_EQ(count(page, "</script>"), 1u);
}

TEST(OfflinePage, a_marker_inside_a_value_is_not_filled_again) {
  const std::string page =
      offline_page_html("{{caption}}", "https://app.kelmo.io/{{display_name}}", 7);
  EXPECT_EQ(count(page, "<h1>{{caption}}</h1>"), 1u);
  EXPECT_NE(page.find("var U=\"https://app.kelmo.io/{{display_name}}\""), std::string::npos);
}

TEST(OfflineHandler, replaces_failed_navigations_but_not_cancelled_ones) {
  ShellApp shell;
  auto main_window = shell.open("main", testing::local_index);
  install_offline_handler(*main_window, "File Manager", "https://app.kelmo.io/x?a=1&b=2");
  auto& impl = main_window->impl();

  const auto failed = impl.note_navigation_failed({.url = "https://app.kelmo.io/x", .status = 12});
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(*failed, offline_page_html("File Manager", "https://app.kelmo.io/x?a=1&b=2", 12));

  EXPECT_FALSE(impl.note_navigation_failed({.url = "https://app.kelmo.io/x", .status = 14}));
  // Each failure shows the page anew.
  EXPECT_TRUE(impl.note_navigation_failed({.url = "https://app.kelmo.io/x", .status = 9}));
}

}  // namespace
}  // namespace kelmo::shell
