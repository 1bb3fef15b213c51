/*
 * Runs the watchdog on a real thread with shortened timings, then checks its log line, the calls
 * the main window received and whether the splash window is gone. The test thread has to keep
 * pumping the backend meanwhile, because window operations are carried out there. The `ready` flag
 * is the signal that decides between the two endings, page ready and timeout.
 */
#include "src/main/splash_watchdog.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "shell_app.hpp"

namespace kelmo::shell {
namespace {

using namespace std::chrono_literals;
using testing::ShellApp;

// A ready page closes the splash no sooner than 150 ms and a silent one no sooner than 600 ms, far
// enough apart for the logged time to tell the two endings from each other.
constexpr SplashTimings quick{.first_check = 150ms, .poll = 10ms, .limit = 600ms};

struct WatchdogRun {
  std::string log;
  std::chrono::milliseconds took;
};

// Runs the watchdog on its own thread while this thread, the event loop,
// carries out the window operations it posts.
WatchdogRun run_watchdog(ShellApp& shell, std::shared_ptr<fw::Window> main_window,
                         std::atomic<bool>& ready, std::chrono::milliseconds ready_after = -1ms) {
  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  std::atomic<bool> done{false};
  // The lambda holds references to this function's locals and arguments, so the thread must be
  // joined before the function returns.
  std::thread watchdog([&] {
    splash_watchdog(shell.app(), main_window, ready, quick);
    done = true;
  });
  while (!done) {
    // The default of -1ms leaves the flag to the caller. With 300ms it goes up in the first round
    // at or after that time.
    if (ready_after >= 0ms && std::chrono::steady_clock::now() - start >= ready_after) ready = true;
    // Short slices of 5 ms let the loop notice `done` and the moment for `ready` soon.
    shell.backend().run_pending_for(0.005);
  }
  watchdog.join();
  // Carries out operations still queued when the thread ended, so that the tests see the windows
  // in their final state.
  shell.backend().run_pending();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  return {::testing::internal::GetCapturedStderr(), took};
}

// stol stops at the first character that is no digit, so the rest of the line, " ms (page ready)"
// for one, is ignored.
long logged_milliseconds(const std::string& log) {
  const std::string head = "splash: closed after ";
  EXPECT_TRUE(log.starts_with(head)) << log;
  return std::stol(log.substr(head.size()));
}

// The flag is up from the start, yet the splash stays until the first check, hence at least 150
// ms.
TEST(SplashWatchdog, closes_the_splash_at_the_first_check_once_the_page_is_ready) {
  ShellApp shell;
  auto main_window = shell.open("main", testing::local_index);
  shell.open("splash", "app://localhost/splash.html");
  std::atomic<bool> ready{true};
  const WatchdogRun run = run_watchdog(shell, main_window, ready);
  EXPECT_TRUE(run.log.ends_with(" ms (page ready)\n")) << run.log;
  EXPECT_GE(logged_milliseconds(run.log), 150);
  EXPECT_LT(logged_milliseconds(run.log), 600);
  EXPECT_EQ(shell.headless("main").calls(), (std::vector<std::string>{"show", "focus"}));
  EXPECT_EQ(shell.app().window("splash"), nullptr);
}

// The flag goes up at about 300 ms, after the first check at 150 ms. A time above 200 rules out
// that check, and one below 600 rules out the timeout.
TEST(SplashWatchdog, sees_a_late_ready_signal_at_its_next_poll) {
  ShellApp shell;
  auto main_window = shell.open("main", testing::local_index);
  std::atomic<bool> ready{false};
  const WatchdogRun run = run_watchdog(shell, main_window, ready, 300ms);
  EXPECT_TRUE(run.log.ends_with(" ms (page ready)\n")) << run.log;
  EXPECT_GT(logged_milliseconds(run.log), 200);
  EXPECT_LT(logged_milliseconds(run.log), 600);
}

// Without a signal the main window still gets the same show and focus as on the ready path, so a
// silent page cannot keep it hidden.
TEST(SplashWatchdog, times_out_and_shows_the_main_window_anyway) {
  ShellApp shell;
  auto main_window = shell.open("main", testing::local_index);
  shell.open("splash", "app://localhost/splash.html");
  std::atomic<bool> ready{false};
  const WatchdogRun run = run_watchdog(shell, main_window, ready);
  EXPECT_TRUE(run.log.ends_with(" ms (timeout)\n")) << run.log;
  EXPECT_GE(logged_milliseconds(run.log), 600);
  EXPECT_EQ(shell.headless("main").calls(), (std::vector<std::string>{"show", "focus"}));
  EXPECT_EQ(shell.app().window("splash"), nullptr);
}

TEST(SplashWatchdog, a_missing_splash_window_is_simply_not_found) {
  ShellApp shell;
  auto main_window = shell.open("main", testing::local_index);
  std::atomic<bool> ready{true};
  const WatchdogRun run = run_watchdog(shell, main_window, ready);
  EXPECT_TRUE(run.log.ends_with("(page ready)\n")) << run.log;
  EXPECT_EQ(shell.headless("main").calls(), (std::vector<std::string>{"show", "focus"}));
}

// 1500999999 ns is 1500.999999 ms and is logged as 1500: the fraction is cut, not rounded.
TEST(SplashWatchdog, log_line_counts_whole_milliseconds) {
  EXPECT_EQ(splash_closed_line(1500999999ns, true), "splash: closed after 1500 ms (page ready)");
  EXPECT_EQ(splash_closed_line(30'100'000'000ns, false), "splash: closed after 30100 ms (timeout)");
}

}  // namespace
}  // namespace kelmo::shell
