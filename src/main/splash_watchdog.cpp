#include "src/main/splash_watchdog.hpp"

#include <condition_variable>
#include <mutex>

#include "src/main/log_line.hpp"
#include "src/main/own_page.hpp"

namespace kelmo::shell {
namespace {

// Sleeps, unless a stop is requested first; answers whether to go on.
bool pause(std::stop_token stop, std::chrono::milliseconds duration) {
  std::mutex mutex;
  std::condition_variable_any wake;
  std::unique_lock lock(mutex);
  return !wake.wait_for(lock, stop, duration, [] { return false; }) && !stop.stop_requested();
}

}  // namespace

std::string splash_closed_line(std::chrono::nanoseconds elapsed, bool ready) {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return "splash: closed after " + std::to_string(milliseconds) + " ms (" +
         (ready ? "page ready" : "timeout") + ")";
}

void splash_watchdog(fw::App& app, std::shared_ptr<fw::Window> main_window,
                     const std::atomic<bool>& ready, SplashTimings timings, std::stop_token stop) {
  const auto start = std::chrono::steady_clock::now();
  if (!pause(stop, timings.first_check)) return;
  // The watchdog never ends early for a window the page already showed
  // through the gate: the splash still has to go.
  while (!ready.load() && std::chrono::steady_clock::now() - start < timings.limit) {
    if (!pause(stop, timings.poll)) return;
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  write_log_line(splash_closed_line(elapsed, ready.load()));
  if (main_window) {
    main_window->show();
    main_window->focus();
  }
  if (auto splash = app.window(splash_window_label)) splash->close();
}

void start_splash_watchdog(fw::App& app, std::shared_ptr<fw::Window> main_window) {
  auto owner = std::make_shared<SplashWatchdogThread>();
  owner->thread = std::jthread([&app, main_window](std::stop_token stop) {
    splash_watchdog(app, main_window, page_ready(), {}, stop);
  });
  app.manage(std::move(owner));
}

void stop_splash_watchdog(fw::App& app) {
  if (auto owner = app.try_state<SplashWatchdogThread>()) {
    owner->thread.request_stop();
    if (owner->thread.joinable()) owner->thread.join();
  }
}

}  // namespace kelmo::shell
