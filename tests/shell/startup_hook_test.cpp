/*
 * Checks the options computed for the splash and main windows, then runs startup_hook on a
 * headless application and looks at what it leaves behind: both windows, the registered states,
 * the log and the answer to a failed navigation. The programs and the environment variable must be
 * in place before the hook is called, since it acts on them during the call.
 */
#include "src/main/startup_hook.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "shell_app.hpp"
#include "src/downloads/download_slot.hpp"
#include "src/main/offline_page.hpp"
#include "src/main/page_scripts.hpp"
#include "src/main/panel.hpp"
#include "src/system_monitor/sampler_state.hpp"
#include "src/terminal/terminal_state.hpp"
#include "tests/support/app_build.hpp"
#include "tests/support/stand_in_programs.hpp"

namespace kelmo::shell {
namespace {

using kelmo::testing::StandInPrograms;
using testing::ShellApp;

// The quotes and the ampersand in the address show how it is written into a script: the quotes
// gain a backslash, the ampersand stays.
const StartupArgs args{.title = "File Manager",
                       .start_url = "https://app.kelmo.io/app/file-manager?a=1&b=\"2\""};

TEST(StartupWindows, splash_options) {
  const fw::WindowOptions splash = splash_window_options(args, "fa");
  EXPECT_EQ(splash.label, "splash");
  EXPECT_EQ(splash.url, "app://localhost/splash.html");
  EXPECT_EQ(splash.title, "File Manager");
  EXPECT_EQ(splash.inner_size, (fw::Size{640, 400}));
  EXPECT_FALSE(splash.resizable);
  EXPECT_FALSE(splash.decorations);
  EXPECT_TRUE(splash.always_on_top);
  EXPECT_TRUE(splash.skip_taskbar);
  EXPECT_TRUE(splash.center);
  EXPECT_TRUE(splash.visible);
  EXPECT_TRUE(splash.focused);
  EXPECT_EQ(splash.background, (fw::Rgba{0, 0, 0, 255}));
  // The language reaches the splash page as a global variable, set by a script given with the
  // window's options.
  EXPECT_EQ(splash.init_scripts, std::vector<std::string>{"window.__KL_LANG=\"fa\";"});
}

TEST(StartupWindows, main_options) {
  const fw::WindowOptions main_window = main_window_options(args, "");
  EXPECT_EQ(main_window.label, "main");
  EXPECT_EQ(main_window.url, "app://localhost/index.html");
  EXPECT_EQ(main_window.title, "File Manager");
  EXPECT_EQ(main_window.inner_size, (fw::Size{1280, 800}));
  EXPECT_EQ(main_window.min_inner_size, (fw::Size{480, 360}));
  EXPECT_TRUE(main_window.maximized);
  // The main window starts hidden while the splash is visible; the watchdog shows it once the page
  // is ready or the time is up.
  EXPECT_FALSE(main_window.visible);
  EXPECT_FALSE(main_window.file_drop);
  EXPECT_TRUE(main_window.resizable);
  EXPECT_TRUE(main_window.decorations);
  ASSERT_EQ(main_window.init_scripts.size(), 1u);
  // The window loads the local page, and the start address is handed to it in a variable. One
  // script sets both variables first and then runs the bridge, so the bridge can find them set. An
  // empty language still gets its line, with an empty literal.
  EXPECT_EQ(main_window.init_scripts[0],
            "window.__KL_PANEL_URL=\"https://app.kelmo.io/app/file-manager?a=1&b=\\\"2\\\"\";\n"
            "window.__KL_BOOT_LANG=\"\";\n" +
                std::string(page_bridge_script()));
}

TEST(StartupHook, opens_both_windows_and_registers_the_slots) {
  StandInPrograms programs;
  // The hook takes the language from this output: 1065 becomes "fa", which both windows' scripts
  // are checked for below.
  programs.add("reg", "echo 'REG_SZ 1065'");
  // No credential store or web call in this test: the shared sign-in is off.
  setenv("KELMO_SHARED_SIGNIN", "0", 1);
  ShellApp shell;
  ::testing::internal::CaptureStderr();
  const auto started = startup_hook(shell.app(), args);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started.has_value()) << started.error();
  // Compares the whole of stderr, so one more message from the hook would fail the test.
  EXPECT_EQ(log, "[kelmo-signin] start: off\n");
  ASSERT_NE(shell.app().window("splash"), nullptr);
  ASSERT_NE(shell.app().window("main"), nullptr);
  EXPECT_EQ(shell.headless("splash").options().init_scripts[0], "window.__KL_LANG=\"fa\";");
  EXPECT_NE(shell.headless("main").options().init_scripts[0].find("window.__KL_BOOT_LANG=\"fa\";"),
            std::string::npos);
  EXPECT_NE(shell.app().try_state<kelmo::downloads::UpdateSlot>(), nullptr);
  EXPECT_NE(shell.app().try_state<kelmo::downloads::FendalSlot>(), nullptr);
  // The sampler and the terminal state only in the builds of their apps.
  EXPECT_EQ(shell.app().try_state<kelmo::system_monitor::SamplerState>() != nullptr,
            kelmo::testing::built_as("system-monitor"));
  EXPECT_EQ(shell.app().try_state<kelmo::terminal::TerminalState>() != nullptr,
            kelmo::testing::built_as("terminal"));
  // The main window's failed navigations show the offline page.
  const auto page = shell.app().window("main")->impl().note_navigation_failed(
      {.url = args.start_url, .status = 12});
  // The handler has to answer with a page, built from the display name, the address that failed
  // and the status it was given, here 12.
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(*page, offline_page_html(app_display_name(), args.start_url, 12));
}

// The label main is taken before the hook runs, so creating its own main window fails. The hook
// must return that error text unchanged instead of throwing or reporting success.
TEST(StartupHook, a_main_window_that_cannot_be_built_is_the_hook_error) {
  setenv("KELMO_SHARED_SIGNIN", "0", 1);
  StandInPrograms programs;
  ShellApp shell;
  shell.open("main", "app://localhost/other.html");
  const auto result = startup_hook(shell.app(), args);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "a window labelled main already exists");
}

}  // namespace
}  // namespace kelmo::shell
