// The app gates of the terminal, system-monitor and remote-desktop
// families: each passes exactly for a panel address naming its own app.
#include <gtest/gtest.h>

#include "src/remote/remote_gate.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"
#include "src/terminal/terminal_gate.hpp"
#include "tests/support/app_build.hpp"

namespace {

constexpr std::string_view file_manager = "https://app.kelmo.io/app/file-manager?standalone=1";

TEST(FamilyGates, pass_only_for_their_own_app) {
  EXPECT_TRUE(kelmo::terminal::require_terminal_app_for("https://app.kelmo.io/app/terminal"));
  EXPECT_TRUE(kelmo::system_monitor::require_system_monitor_app_for(
      "https://app.kelmo.io/app/system-monitor?standalone=1"));
  EXPECT_TRUE(
      kelmo::remote::require_remote_desktop_app_for("https://app.kelmo.io/app/remote-desktop"));

  EXPECT_EQ(kelmo::terminal::require_terminal_app_for(file_manager).error(),
            "terminal commands are only available in the Terminal app");
  EXPECT_EQ(kelmo::system_monitor::require_system_monitor_app_for(file_manager).error(),
            "system monitor commands are only available in the System Monitor app");
  EXPECT_EQ(kelmo::remote::require_remote_desktop_app_for(file_manager).error(),
            "not the remote-desktop app");
}

TEST(FamilyGates, are_plain_case_sensitive_substring_tests) {
  EXPECT_FALSE(kelmo::terminal::require_terminal_app_for("https://app.kelmo.io/App/Terminal"));
  EXPECT_TRUE(kelmo::terminal::require_terminal_app_for("x?next=app/terminal"));
  EXPECT_FALSE(kelmo::system_monitor::require_system_monitor_app_for("app/system_monitor"));
}

TEST(FamilyGates, pass_only_in_the_build_of_their_own_app) {
  using kelmo::testing::built_as;
  EXPECT_EQ(kelmo::terminal::require_terminal_app().has_value(), built_as("terminal"));
  EXPECT_EQ(kelmo::system_monitor::require_system_monitor_app().has_value(),
            built_as("system-monitor"));
  EXPECT_EQ(kelmo::remote::require_remote_desktop_app().has_value(), built_as("remote-desktop"));
}

}  // namespace
