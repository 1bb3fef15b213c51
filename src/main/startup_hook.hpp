// The one pass the framework runs on the event-loop thread before the loop
// dispatches: managed states, the installer language, the splash window,
// the hidden main window with its offline page, and the splash watchdog.
#pragma once

#include <string>

#include "framework/core/app.hpp"

namespace kelmo::shell {

// What main hands to the start-up hook.
struct StartupArgs {
  std::string title;      // the display name
  std::string start_url;  // the start address
};

// The windows the hook opens, from their options down to their scripts.
fw::WindowOptions splash_window_options(const StartupArgs& args, std::string_view ui_language);
fw::WindowOptions main_window_options(const StartupArgs& args, std::string_view ui_language);

// Fails only when the main window cannot be built.
fw::Result<void> startup_hook(fw::App& app, const StartupArgs& args);

}  // namespace kelmo::shell
