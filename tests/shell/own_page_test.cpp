#include "src/main/own_page.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_app.hpp"
#include "src/main/log_line.hpp"

namespace kelmo::shell {
namespace {

using testing::ShellApp;

struct PageCase {
  const char* name;
  std::string label;
  std::string url;
  bool own;
};

class OwnPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(OwnPage, is_a_call_from_a_local_or_panel_host_page_of_the_main_window) {
  fw::Invoke call;
  call.window_label = GetParam().label;
  call.page_url = GetParam().url;
  EXPECT_EQ(is_own_page(call), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnPage,
    ::testing::Values(
        PageCase{"local_index", "main", "app://localhost/index.html", true},
        PageCase{"local_root", "main", "app://localhost", true},
        PageCase{"panel_host", "main", "https://app.kelmo.io/app/file-manager", true},
        PageCase{"panel_host_upper_case", "main", "https://APP.KELMO.IO/x", true},
        PageCase{"panel_host_with_port", "main", "https://app.kelmo.io:444/x", true},
        PageCase{"panel_host_over_http", "main", "http://app.kelmo.io/x", false},
        PageCase{"other_host", "main", "https://globepanel.kelmo.io/x", false},
        PageCase{"lookalike_host", "main", "https://app.kelmo.io.evil.io/x", false},
        PageCase{"other_local_host", "main", "app://localhostx/index.html", false},
        PageCase{"no_address", "main", "", false},
        PageCase{"panel_window_on_panel_host", "kelmo-game", "https://app.kelmo.io/x", false},
        PageCase{"private_window_local", "private-1", "app://localhost/index.html", false}),
    [](const auto& info) { return std::string(info.param.name); });

std::string rejection(const fw::CommandResult& result) {
  return result ? "answered " + result->dump() : result.error();
}

TEST(Gate, both_names_show_the_own_main_window_without_focus) {
  for (const char* command : {"kelmo_gate_open", "kelmo_gate_show"}) {
    ShellApp shell;
    fw::WindowOptions options;
    options.label = "main";
    options.url = testing::local_index;
    options.visible = false;
    ASSERT_TRUE(shell.app().create_window(options).has_value());
    const auto answer = shell.call({.command = command});
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(*answer, nullptr);
    EXPECT_EQ(shell.headless("main").calls(), std::vector<std::string>{"show"}) << command;
  }
}

TEST(Gate, refuses_the_main_window_on_a_foreign_page) {
  for (const char* command : {"kelmo_gate_open", "kelmo_gate_show"}) {
    ShellApp shell;
    shell.open("main", "https://globepanel.kelmo.io/x");
    EXPECT_EQ(
        rejection(shell.call({.command = command, .page_url = "https://globepanel.kelmo.io/x"})),
        "gate: not the application's own page");
    EXPECT_TRUE(shell.headless("main").calls().empty());
  }
}

// While the window loads an own page, WebKit already reports that page's
// address; the document still on screen sent the call and is judged.
TEST(Gate, judges_the_document_that_sent_the_call_not_the_address_being_loaded) {
  ShellApp shell;
  shell.open("main", testing::local_index);  // being loaded
  EXPECT_EQ(rejection(shell.call(
                {.command = "kelmo_gate_open", .page_url = "https://globepanel.kelmo.io/x"})),
            "gate: not the application's own page");
  EXPECT_TRUE(shell.headless("main").calls().empty());
}

TEST(SigninOwnPage, judges_the_document_that_sent_the_call_not_the_address_being_loaded) {
  ShellApp shell;
  shell.open("main", testing::local_index);  // being loaded
  EXPECT_EQ(rejection(shell.call(
                {.command = "kelmo_signin_state", .page_url = "https://globepanel.kelmo.io/x"})),
            "no");
  EXPECT_TRUE(shell.call({.command = "kelmo_signin_state"}).has_value());
}

TEST(Gate, names_the_window_it_cannot_find) {
  ShellApp shell;
  EXPECT_EQ(rejection(shell.call({.command = "kelmo_gate_open"})), "no window labelled main");
}

// The debug messages of the shell's log domain, while it lives.
class DebugLines {
 public:
  DebugLines() : handler_(g_log_set_handler(debug_log_domain, G_LOG_LEVEL_DEBUG, keep, &lines_)) {}
  ~DebugLines() { g_log_remove_handler(debug_log_domain, handler_); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  static void keep(const char*, GLogLevelFlags, const char* message, gpointer lines) {
    static_cast<std::vector<std::string>*>(lines)->emplace_back(message);
  }
  std::vector<std::string> lines_;
  guint handler_;
};

// page_ready is process-wide and never cleared: the refusals run first.
// Only the moment it is first set is written out, for start-up timings.
TEST(AppReady, refusals_leave_the_flag_alone_and_the_own_page_sets_it) {
  const DebugLines debug;
  {
    ShellApp shell;
    shell.open("kelmo-battle-1", "https://app.kelmo.io/x");
    EXPECT_EQ(rejection(shell.call({.window_label = "kelmo-battle-1",
                                    .command = "kelmo_app_ready",
                                    .page_url = "https://app.kelmo.io/x"})),
              "ready: not the application's own page");
  }
  {
    ShellApp shell;
    shell.open("main", "https://globepanel.kelmo.io/x");
    EXPECT_EQ(rejection(shell.call(
                  {.command = "kelmo_app_ready", .page_url = "https://globepanel.kelmo.io/x"})),
              "ready: not the application's own page");
  }
  {
    ShellApp shell;
    shell.open("main", testing::local_index);  // being loaded
    EXPECT_EQ(rejection(shell.call(
                  {.command = "kelmo_app_ready", .page_url = "https://globepanel.kelmo.io/x"})),
              "ready: not the application's own page");
  }
  EXPECT_FALSE(page_ready().load());
  EXPECT_TRUE(debug.lines().empty());
  ShellApp shell;
  shell.open("main", testing::local_index);
  for (int i = 0; i < 2; ++i) {
    const auto answer = shell.call({.command = "kelmo_app_ready"});
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(*answer, nullptr);
    EXPECT_TRUE(page_ready().load());
  }
  EXPECT_EQ(debug.lines(), std::vector<std::string>{std::string(page_ready_debug_line)});
  // It shows nothing itself.
  EXPECT_TRUE(shell.headless("main").calls().empty());
}

}  // namespace
}  // namespace kelmo::shell
