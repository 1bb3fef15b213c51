// The thread that ends the splash: it waits for the page-ready signal, or
// for its time limit, then shows and focuses the main window and closes the
// splash window.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "framework/core/app.hpp"

namespace kelmo::shell {

inline constexpr std::string_view splash_window_label = "splash";

struct SplashTimings {
  std::chrono::milliseconds first_check{1500};
  std::chrono::milliseconds poll{100};
  std::chrono::milliseconds limit{30000};
};

// "splash: closed after 1503 ms (page ready)" or "... (timeout)".
std::string splash_closed_line(std::chrono::nanoseconds elapsed, bool ready);

// The thread body. `ready` is the page-ready flag it watches; a stop
// request ends it at once, before it touches any window.
void splash_watchdog(fw::App& app, std::shared_ptr<fw::Window> main_window,
                     const std::atomic<bool>& ready, SplashTimings timings = {},
                     std::stop_token stop = {});

// The watchdog's thread, owned by the application as a managed state so
// that it never outlives the application object it works on.
struct SplashWatchdogThread {
  std::jthread thread;
};

// Starts the watchdog on the process's page-ready flag.
void start_splash_watchdog(fw::App& app, std::shared_ptr<fw::Window> main_window);

// Ends a running watchdog and waits for it; called once the event loop is
// over, before the application object goes.
void stop_splash_watchdog(fw::App& app);

}  // namespace kelmo::shell
