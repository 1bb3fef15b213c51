#include "src/main/splash_watchdog.hpp"

#include <thread>

#include "src/main/log_line.hpp"

namespace kelmo::shell {

std::string splash_closed_line(std::chrono::nanoseconds elapsed, bool ready) {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return "splash: closed after " + std::to_string(milliseconds) + " ms (" +
         (ready ? "page ready" : "timeout") + ")";
}

void splash_watchdog(fw::App& app, std::shared_ptr<fw::Window> main_window,
                     const std::atomic<bool>& ready, SplashTimings timings) {
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(timings.first_check);
  // The watchdog never ends early for a window the page already showed
  // through the gate: the splash still has to go.
  while (!ready.load() && std::chrono::steady_clock::now() - start < timings.limit)
    std::this_thread::sleep_for(timings.poll);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  write_log_line(splash_closed_line(elapsed, ready.load()));
  if (main_window) {
    main_window->show();
    main_window->focus();
  }
  if (auto splash = app.window(splash_window_label)) splash->close();
}

}  // namespace kelmo::shell
