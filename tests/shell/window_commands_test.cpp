/*
 * Sends window commands as calls from the page in window "main" and checks the answer, the calls
 * recorded by the headless windows and the number of windows. Operations on a window may still be
 * queued when a command answers, so the tests run the backend's pending work before they read the
 * recorded calls. The groups cover control of the calling window, refused addresses, label
 * clean-up and the opening of further windows.
 */
#include "src/main/window_commands.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "shell_app.hpp"
#include "src/main/page_scripts.hpp"
#include "tests/support/app_build.hpp"

namespace kelmo::shell {
namespace {

using testing::ShellApp;

// Gives one string for either outcome, so a refusal test that meets a success prints the answer it
// got.
std::string rejection(const fw::CommandResult& result) {
  return result ? "answered " + result->dump() : result.error();
}

// `calls` is the complete list in order, so an extra or misplaced window operation fails the case.
struct CtlCase {
  const char* name;
  nlohmann::json args;
  std::vector<std::string> calls;
};

class WindowCtl : public ::testing::TestWithParam<CtlCase> {};

TEST_P(WindowCtl, acts_on_the_calling_window) {
  ShellApp shell;
  auto window = shell.open("main", testing::local_index);
  const auto answer = shell.call({.command = "kelmo_window_ctl", .args = GetParam().args});
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, nullptr);
  shell.backend().run_pending();
  EXPECT_EQ(fw::headless(*window).calls(), GetParam().calls);
}

// A new size first takes the window out of fullscreen and the maximized state, then sets the size
// and centres the window last.
const std::vector<std::string> sized(const std::string& size) {
  return {"set_fullscreen false", "unmaximize", "set_size " + size, "center"};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCtl,
    ::testing::Values(
        CtlCase{"size_defaults", {{"op", "size"}}, sized("1280x800")},
        CtlCase{"size_raised_to_the_lower_bounds",
                {{"op", "size"}, {"width", 100}, {"height", nullptr}},
                sized("320x800")},
        CtlCase{"size_lowered_to_the_upper_bounds",
                {{"op", "size"}, {"width", 9000}, {"height", 5000}},
                sized("7680x4320")},
        CtlCase{
            "size_negative", {{"op", "size"}, {"width", -5}, {"height", 100}}, sized("320x240")},
        CtlCase{"size_fraction",
                {{"op", "size"}, {"width", 1000.7}, {"height", 700.2}},
                sized("1000x700")},
        CtlCase{"close", {{"op", "close"}}, {"close"}},
        CtlCase{"front", {{"op", "front"}}, {"show", "focus"}},
        CtlCase{"ontop", {{"op", "ontop"}}, {"set_always_on_top true"}},
        CtlCase{"notontop", {{"op", "notontop"}}, {"set_always_on_top false"}},
        CtlCase{"framed", {{"op", "framed"}}, {"set_decorations true"}},
        CtlCase{"frameless", {{"op", "frameless"}}, {"set_decorations false"}},
        CtlCase{"maximize", {{"op", "maximize"}}, {"maximize"}},
        CtlCase{"minimize", {{"op", "minimize"}}, {"minimize"}},
        CtlCase{"fullscreen", {{"op", "fullscreen"}, {"width", 1}}, {"set_fullscreen true"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are matched exactly, so other capitals, a trailing space and an empty name are all
// refused. A plain TEST registers under WindowCtl, apart from the parameterized Cases/WindowCtl.
TEST(WindowCtl, unknown_ops_change_nothing) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  for (const char* op : {"Size", "SIZE", "size ", "", "restore"}) {
    EXPECT_EQ(rejection(shell.call({.command = "kelmo_window_ctl", .args = {{"op", op}}})),
              "kelmo_window_ctl: unknown op")
        << op;
  }
  shell.backend().run_pending();
  EXPECT_TRUE(shell.headless("main").calls().empty());
}

// All arguments are read before the op is acted on. A width that is no number therefore refuses
// even a close, which has no use for it, and the window stays open.
TEST(WindowCtl, reads_width_and_height_for_every_op) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  const std::string answer = rejection(
      shell.call({.command = "kelmo_window_ctl", .args = {{"op", "close"}, {"width", "wide"}}}));
  EXPECT_NE(answer.find("width"), std::string::npos) << answer;
  shell.backend().run_pending();
  EXPECT_TRUE(shell.headless("main").calls().empty());
}

// `answer` is the bare reason: kelmo_open_window puts its own name before it,
// kelmo_open_app_window returns it as it stands.
struct RefusedOpen {
  const char* name;
  std::string url;
  std::string answer;
};

class OpenWindowRefusals : public ::testing::TestWithParam<RefusedOpen> {};

TEST_P(OpenWindowRefusals, open_nothing) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  EXPECT_EQ(
      rejection(shell.call({.command = "kelmo_open_window", .args = {{"url", GetParam().url}}})),
      "kelmo_open_window: " + GetParam().answer);
  EXPECT_EQ(rejection(shell.call(
                {.command = "kelmo_open_app_window", .args = {{"url", GetParam().url}}})),
            GetParam().answer);
  // One window means that neither command opened anything beside "main".
  EXPECT_EQ(shell.app().windows().size(), 1u);
}

// Scheme and host must both match: http on the right host, a subdomain and even the application's
// own local page are foreign. Text that does not parse as an address, the empty one included, gets
// "bad address" instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenWindowRefusals,
    ::testing::Values(RefusedOpen{"http", "http://app.kelmo.io/x", "foreign host refused"},
                      RefusedOpen{"other_host", "https://evil.io/x", "foreign host refused"},
                      RefusedOpen{"subdomain", "https://a.app.kelmo.io/x", "foreign host refused"},
                      RefusedOpen{"local_page", "app://localhost/index.html",
                                  "foreign host refused"},
                      RefusedOpen{"not_an_address", "not an address", "bad address"},
                      RefusedOpen{"empty", "", "bad address"}),
    [](const auto& info) { return std::string(info.param.name); });

// Characters are dropped first, the rest is cut to 48, and an empty result falls back to
// kelmo-game. "my game #1!" becomes mygame1. Letters outside ASCII are dropped as well, so the two
// Persian letters, the slashes and the dots vanish and "abc" is left.
TEST(SanitizeWindowLabel, keeps_letters_digits_dash_and_underscore) {
  EXPECT_EQ(sanitize_window_label("my game #1!"), "mygame1");
  EXPECT_EQ(sanitize_window_label("kelmo-battle_7"), "kelmo-battle_7");
  EXPECT_EQ(sanitize_window_label("!!!"), "kelmo-game");
  EXPECT_EQ(sanitize_window_label(""), "kelmo-game");
  EXPECT_EQ(sanitize_window_label(std::nullopt), "kelmo-game");
  EXPECT_EQ(sanitize_window_label(std::string(60, 'a')), std::string(48, 'a'));
  EXPECT_EQ(sanitize_window_label("\u06a9\u0644ab/../c"), "abc");
  // Dropped characters do not count towards the 48.
  EXPECT_EQ(sanitize_window_label(std::string(10, '!') + std::string(50, 'b')),
            std::string(48, 'b'));
}

// Shows each argument being adjusted: the host is written in lower case, 200 by 200 is raised to
// 480 by 360, and the label loses its spaces. The size bound differs from the 320 by 240 of
// kelmo_window_ctl.
TEST(OpenWindow, builds_a_focused_panel_window_with_the_bridge) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  const auto answer = shell.call({.command = "kelmo_open_window",
                                  .args = {{"url", "https://APP.kelmo.io/app/game?x=1"},
                                           {"width", 200},
                                           {"height", 200},
                                           {"label", "kelmo battle 1"}}});
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, nullptr);
  shell.backend().run_pending();
  fw::HeadlessWindow& opened = shell.headless("kelmobattle1");
  EXPECT_EQ(opened.options().url, "https://app.kelmo.io/app/game?x=1");
  // No title was given, so the default one, four Persian letters, is expected.
  EXPECT_EQ(opened.options().title, "\u06a9\u0644\u0645\u0648");
  EXPECT_EQ(opened.options().inner_size, (fw::Size{480, 360}));
  EXPECT_TRUE(opened.options().focused);
  ASSERT_EQ(opened.options().init_scripts.size(), 1u);
  // The variable holds the panel address of the application this binary was built as, not the
  // address the window was opened with.
  EXPECT_EQ(opened.options().init_scripts[0], "window.__KL_PANEL_URL=\"https://app.kelmo.io/app/" +
                                                  std::string(kelmo::testing::built_app()) +
                                                  "?standalone=1&sv=1.0.0.4\";\n" +
                                                  std::string(page_bridge_script()));
  // A new window receives focus alone, whereas an existing one is sent show as well.
  EXPECT_EQ(opened.calls(), std::vector<std::string>{"focus"});
}

// Without a label the window is called kelmo-game, so a second call without one would meet this
// same window.
TEST(OpenWindow, default_label_title_and_size) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  ASSERT_TRUE(shell
                  .call({.command = "kelmo_open_window",
                         .args = {{"url", "https://app.kelmo.io/g"}, {"title", "Battle"}}})
                  .has_value());
  fw::HeadlessWindow& opened = shell.headless("kelmo-game");
  EXPECT_EQ(opened.options().title, "Battle");
  EXPECT_EQ(opened.options().inner_size, (fw::Size{1280, 800}));
}

// The label decides: the window already called kelmo-game is shown and focused, and the new
// address, width and title are dropped. The call still succeeds, and the count stays at two.
TEST(OpenWindow, an_existing_label_is_brought_forward_unchanged) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  shell.open("kelmo-game", "https://app.kelmo.io/first");
  const auto answer = shell.call(
      {.command = "kelmo_open_window",
       .args = {{"url", "https://app.kelmo.io/second"}, {"width", 900}, {"title", "Other"}}});
  ASSERT_TRUE(answer.has_value()) << answer.error();
  shell.backend().run_pending();
  fw::HeadlessWindow& existing = shell.headless("kelmo-game");
  EXPECT_EQ(existing.calls(), (std::vector<std::string>{"show", "focus"}));
  EXPECT_EQ(existing.url(), "https://app.kelmo.io/first");
  EXPECT_EQ(shell.app().windows().size(), 2u);
}

// Hands over eight invokes without waiting for an answer in between, so later ones can arrive
// before the first has its window. Each must succeed, whether it opened the window or found it.
TEST(OpenWindow, calls_at_once_for_one_label_open_one_window_and_all_succeed) {
  ShellApp shell;
  shell.open("main", testing::local_index);
  std::mutex answered;
  std::vector<fw::CommandResult> answers;
  constexpr int calls = 8;
  for (int i = 0; i < calls; ++i) {
    fw::Invoke invoke;
    invoke.command = "kelmo_open_window";
    invoke.args = {{"url", "https://app.kelmo.io/g"}, {"label", "kelmo-battle-1"}};
    invoke.window_label = invoke.webview_label = "main";
    invoke.page_url = testing::local_index;
    // Answers may arrive on another thread, so the list is guarded by the mutex both here and in
    // all_answered.
    invoke.resolver = fw::Resolver([&](fw::CommandResult result) {
      std::lock_guard lock(answered);
      answers.push_back(std::move(result));
    });
    shell.app().handle_invoke(std::move(invoke));
  }
  const auto all_answered = [&] {
    std::lock_guard lock(answered);
    return answers.size() == calls;
  };
  // Waits at most about 4 seconds, 400 rounds of 0.01, and stops as soon as all the answers are
  // in. The pumping is needed because this thread acts as the event loop.
  for (int i = 0; i < 400 && !all_answered(); ++i) shell.backend().run_pending_for(0.01);
  // An assertion, so that answers still missing after the wait end the test here.
  ASSERT_EQ(answers.size(), static_cast<std::size_t>(calls));
  for (const auto& answer : answers) EXPECT_TRUE(answer.has_value()) << answer.error();
  // "main" and the one window shared by all eight calls.
  EXPECT_EQ(shell.app().windows().size(), 2u);
}

}  // namespace
}  // namespace kelmo::shell
