#include "src/main/panel.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui_language.hpp"
#include "tests/support/app_build.hpp"

namespace kelmo::shell {
namespace {

constexpr std::string_view panel = "https://app.kelmo.io/app/file-manager?standalone=1&sv=1.0.0.4";

struct StartCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string start_address;
};

class StartAddress : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartAddress, takes_only_an_https_first_argument_on_the_panel_host) {
  EXPECT_EQ(choose_start_address(GetParam().arguments, panel), GetParam().start_address);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartAddress,
    ::testing::Values(
        StartCase{"no_arguments", {"prog"}, std::string(panel)},
        StartCase{"no_program_path_either", {}, std::string(panel)},
        StartCase{"same_host",
                  {"prog", "https://app.kelmo.io/app/file-manager"},
                  "https://app.kelmo.io/app/file-manager"},
        StartCase{"upper_case_host_kept_unchanged",
                  {"prog", "https://APP.Kelmo.IO/app/file-manager"},
                  "https://APP.Kelmo.IO/app/file-manager"},
        StartCase{"port_path_and_query_not_compared",
                  {"prog", "https://app.kelmo.io:8443/app/other?x=1#top"},
                  "https://app.kelmo.io:8443/app/other?x=1#top"},
        StartCase{"user_info_not_compared",
                  {"prog", "https://me:pw@app.kelmo.io/"},
                  "https://me:pw@app.kelmo.io/"},
        StartCase{"http_refused", {"prog", "http://app.kelmo.io/"}, std::string(panel)},
        StartCase{
            "other_host_refused", {"prog", "https://evil.io/app/file-manager"}, std::string(panel)},
        StartCase{"subdomain_refused", {"prog", "https://x.app.kelmo.io/"}, std::string(panel)},
        StartCase{"host_as_prefix_refused",
                  {"prog", "https://app.kelmo.io.evil.io/"},
                  std::string(panel)},
        StartCase{"relative_refused", {"prog", "/app/file-manager"}, std::string(panel)},
        StartCase{"not_an_address", {"prog", "hello world"}, std::string(panel)},
        StartCase{"switch_first",
                  {"prog", "--kelmo-signout", "https://app.kelmo.io/"},
                  std::string(panel)},
        StartCase{"second_argument_never_counts",
                  {"prog", "x", "https://app.kelmo.io/"},
                  std::string(panel)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelAddress, names_one_of_the_four_apps_on_the_app_host) {
  const std::string host = "https://" + std::string(build::app_host);
  EXPECT_THAT(std::string(panel_url),
              ::testing::AnyOf(host + "/app/file-manager?standalone=1&sv=1.0.0.4",
                               host + "/app/terminal?standalone=1&sv=1.0.0.4",
                               host + "/app/system-monitor?standalone=1&sv=1.0.0.4",
                               host + "/app/remote-desktop?standalone=1&sv=1.0.0.4"));
}

TEST(PanelAddress, is_the_file_manager_on_the_app_host_in_its_build) {
  KELMO_ONLY_IN_APP("file-manager");
  EXPECT_EQ(panel_url, "https://" + std::string(build::app_host) +
                           "/app/file-manager?standalone=1&sv=1.0.0.4");
}

TEST(DisplayName, persian_only_by_the_primary_language) {
  EXPECT_EQ(app_display_name(0x0429), "virirovoruz");
  EXPECT_EQ(app_display_name(0x0829), "virirovoruz");  // not Iran's sublanguage
  EXPECT_EQ(app_display_name(0x0409), "File Manager");
  EXPECT_EQ(app_display_name(0x0401), "File Manager");
}

TEST(UiLanguage, locale_names_map_to_windows_primary_languages) {
  EXPECT_EQ(platform::language_id_of_locale("fa_IR.UTF-8") & 0x3FF, 0x29);
  EXPECT_EQ(platform::language_id_of_locale("fa") & 0x3FF, 0x29);
  EXPECT_EQ(platform::language_id_of_locale("FA_ir") & 0x3FF, 0x29);
  EXPECT_EQ(platform::language_id_of_locale("de_DE@euro") & 0x3FF, 0x07);
  EXPECT_EQ(platform::language_id_of_locale("ar_EG.UTF-8") & 0x3FF, 0x01);
  EXPECT_EQ(platform::language_id_of_locale("C.UTF-8"), 0x0409);
  EXPECT_EQ(platform::language_id_of_locale("POSIX"), 0x0409);
  EXPECT_EQ(platform::language_id_of_locale(""), 0x0409);
  EXPECT_EQ(platform::language_id_of_locale("xx_YY"), 0x0409);
}

TEST(UiLanguage, lc_all_then_lc_messages_then_lang) {
  const auto keep = [](const char* name) {
    const char* value = std::getenv(name);
    return std::pair<std::string, bool>(value ? value : "", value != nullptr);
  };
  const auto saved_all = keep("LC_ALL"), saved_messages = keep("LC_MESSAGES"),
             saved_lang = keep("LANG");
  setenv("LANG", "fa_IR.UTF-8", 1);
  setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
  setenv("LC_ALL", "", 1);
  EXPECT_EQ(platform::user_default_ui_language() & 0x3FF, 0x07);
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(platform::user_default_ui_language() & 0x3FF, 0x29);
  setenv("LC_ALL", "ar_EG", 1);
  EXPECT_EQ(platform::user_default_ui_language() & 0x3FF, 0x01);
  for (const auto& [name, saved] :
       {std::pair{"LC_ALL", saved_all}, std::pair{"LC_MESSAGES", saved_messages},
        std::pair{"LANG", saved_lang}}) {
    if (saved.second)
      setenv(name, saved.first.c_str(), 1);
    else
      unsetenv(name);
  }
}

}  // namespace
}  // namespace kelmo::shell
