// Under a locale with a decimal comma (the test runs under one), the window
// style still reads as CSS: GTK parses it without an error.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <clocale>
#include <string>

#include "framework/gtk/window.hpp"
#include "glib_holders/holders.hpp"

namespace {

int parsing_errors(const std::string& css) {
  const kelmo::glib_holders::Object<GtkCssProvider> provider(gtk_css_provider_new());
  int errors = 0;
  g_signal_connect(provider.get(), "parsing-error",
                   G_CALLBACK(+[](GtkCssProvider*, GtkCssSection*, GError*, gpointer count) {
                     ++*static_cast<int*>(count);
                   }),
                   &errors);
  gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
  return errors;
}

TEST(DecimalComma, the_window_background_is_written_with_a_decimal_point) {
  // What GTK does at its start: the C library's locale from the environment.
  ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr) << "the test's locale is missing";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  const std::pair<fw::Rgba, std::string> cases[] = {
      {{0, 0, 0, 255}, "window { background-color: rgba(0,0,0,1); }"},
      {{18, 52, 86, 0}, "window { background-color: rgba(18,52,86,0); }"},
      {{255, 255, 255, 51}, "window { background-color: rgba(255,255,255,0.2); }"},
  };
  for (const auto& [colour, css] : cases) {
    EXPECT_EQ(fw::gtk::background_css(colour), css);
    EXPECT_EQ(parsing_errors(fw::gtk::background_css(colour)), 0) << css;
  }
}

}  // namespace
