// The app gates of the four command families: each passes exactly for a
// panel address naming its own app, and refuses every other with its
// family's own sentence.
#include "src/app_gate/app_gate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "src/file_manager/gate.hpp"
#include "src/remote/remote_gate.hpp"
#include "src/system_monitor/system_monitor_gate.hpp"
#include "src/terminal/terminal_gate.hpp"
#include "tests/support/app_build.hpp"

namespace {

struct Family {
  const kelmo::app_gate::AppGate& gate;
  std::string_view app;
  std::string_view refusal;
};

const Family families[] = {
    {kelmo::file_manager::file_manager_app_gate, "file-manager",
     "file commands are only available in the File Manager app"},
    {kelmo::terminal::terminal_app_gate, "terminal",
     "terminal commands are only available in the Terminal app"},
    {kelmo::system_monitor::system_monitor_app_gate, "system-monitor",
     "system monitor commands are only available in the System Monitor app"},
    {kelmo::remote::remote_desktop_app_gate, "remote-desktop", "not the remote-desktop app"},
};

std::string panel_of(std::string_view app) {
  return "https://app.kelmo.io/app/" + std::string(app) + "?standalone=1&sv=1.0.0.4";
}

TEST(AppGates, pass_for_their_own_app_and_refuse_the_others_with_their_own_sentence) {
  for (const Family& family : families) {
    for (const Family& other : families) {
      const auto answer = family.gate.check(panel_of(other.app));
      if (&family == &other) {
        EXPECT_TRUE(answer) << family.app;
      } else {
        ASSERT_FALSE(answer) << family.app << " in " << other.app;
        EXPECT_EQ(answer.error(), family.refusal) << family.app << " in " << other.app;
      }
    }
  }
}

TEST(AppGates, are_plain_case_sensitive_substring_tests) {
  using kelmo::file_manager::file_manager_app_gate;
  using kelmo::system_monitor::system_monitor_app_gate;
  using kelmo::terminal::terminal_app_gate;
  EXPECT_FALSE(terminal_app_gate.check("https://app.kelmo.io/App/Terminal"));
  EXPECT_FALSE(file_manager_app_gate.check("https://app.kelmo.io/app/File-Manager"));
  EXPECT_FALSE(system_monitor_app_gate.check("app/system_monitor"));
  EXPECT_FALSE(file_manager_app_gate.check(""));
  EXPECT_TRUE(terminal_app_gate.check("x?next=app/terminal"));
  EXPECT_TRUE(file_manager_app_gate.check("x/app/file-manager"));
}

TEST(AppGates, pass_only_in_the_build_of_their_own_app) {
  for (const Family& family : families)
    EXPECT_EQ(family.gate.check().has_value(), kelmo::testing::built_as(family.app)) << family.app;
}

}  // namespace
