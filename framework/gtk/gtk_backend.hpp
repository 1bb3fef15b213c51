// The GTK 3 + WebKitGTK 4.1 backend: real windows holding webviews, the local
// scheme served from the application's assets, page calls over an isolated
// script world, events, navigation failures and WebDriver automation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/backend.hpp"

namespace fw {

// The command-line switch that lets a WebDriver session drive the program.
inline constexpr std::string_view automation_switch = "--automation";

struct GtkBackendOptions {
  // Allow WebDriver automation; the window labelled `automation_window` is
  // the one handed to the automation session.
  bool automation = false;
  std::string automation_window = "main";
  // End the event loop once the last window is gone.
  bool exit_when_last_window_closes = true;
};

std::unique_ptr<Backend> make_gtk_backend(GtkBackendOptions options);

// Takes every automation switch out of `args` (at any position, so it never
// counts as another argument) and answers whether there was one.
bool take_automation_switch(std::vector<std::string>& args);

}  // namespace fw
