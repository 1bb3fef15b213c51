// The real start-up hook and watchdog on the GTK backend under Xvfb, with a
// page whose ready signal never arrives: the splash still closes, at the
// time limit, and says so.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <regex>
#include <thread>

#include "framework/gtk/gtk_backend.hpp"
#include "manifest/assets/asset_store.hpp"
#include "manifest/generated_context.hpp"
#include "src/main/dispatcher.hpp"
#include "src/main/splash_watchdog.hpp"
#include "src/main/startup_hook.hpp"
#include "xvfb_display.hpp"

namespace kelmo::shell {
namespace {

TEST(SplashOnGtk, closes_at_the_time_limit_when_the_page_never_reports_ready) {
  // No credential store or web call in this test: the shared sign-in is off.
  setenv("KELMO_SHARED_SIGNIN", "0", 1);
  testing::XvfbDisplay display;
  ASSERT_TRUE(display.running()) << "Xvfb did not start";

  fw::App app(kelmo::generated_context(std::make_shared<kelmo::AssetStore>()),
              fw::make_gtk_backend({}));
  std::atomic<int> withheld{0};
  // The page's hand-over calls kelmo_app_ready; this run never takes it.
  app.set_command_dispatcher([&withheld](fw::Invoke& invoke) {
    if (invoke.command == "kelmo_app_ready") {
      ++withheld;
      return false;
    }
    return command_dispatcher(invoke);
  });

  std::atomic<bool> splash_seen{false}, splash_gone{false};
  std::jthread watcher([&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      const bool splash = app.window("splash") != nullptr;
      if (splash) splash_seen = true;
      if (splash_seen && !splash) {
        splash_gone = true;
        app.request_exit(0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  // Nothing may hold the test forever; a loaded machine, or the sanitizer
  // build, may take long to show the splash.
  std::jthread deadline([&](std::stop_token stop) {
    for (int i = 0; i < 1200 && !stop.stop_requested(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!stop.stop_requested()) app.request_exit(3);
  });

  ::testing::internal::CaptureStderr();
  const int code = app.run([](fw::App& running) {
    ASSERT_TRUE(startup_hook(running, {.title = "File Manager",
                                       .start_url = "https://app.kelmo.io/app/file-manager"})
                    .has_value());
  });
  const std::string log = ::testing::internal::GetCapturedStderr();
  deadline.request_stop();
  watcher.request_stop();
  stop_splash_watchdog(app);

  EXPECT_EQ(code, 0) << log;
  EXPECT_TRUE(splash_gone);
  EXPECT_GE(withheld.load(), 1) << "the page never asked";
  std::smatch found;
  ASSERT_TRUE(
      std::regex_search(log, found, std::regex("splash: closed after ([0-9]+) ms \\(timeout\\)\n")))
      << log;
  const long ms = std::stol(found[1]);
  EXPECT_GE(ms, 30000);
  EXPECT_LT(ms, 32000);
  EXPECT_NE(app.window("main"), nullptr);
}

}  // namespace
}  // namespace kelmo::shell
