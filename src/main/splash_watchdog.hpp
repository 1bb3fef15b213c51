// The thread that ends the splash: it waits for the page-ready signal, or
// for its time limit, then shows and focuses the main window and closes the
// splash window.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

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

// The thread body. `ready` is the page-ready flag it watches.
void splash_watchdog(fw::App& app, std::shared_ptr<fw::Window> main_window,
                     const std::atomic<bool>& ready, SplashTimings timings = {});

}  // namespace kelmo::shell
