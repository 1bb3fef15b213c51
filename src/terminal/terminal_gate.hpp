// The terminal commands work only in the Terminal build of the shell; which
// app a build is, is fixed by its compiled-in panel address.
#pragma once

#include <string_view>

#include "framework/core/result.hpp"

namespace kelmo::terminal {

inline constexpr std::string_view terminal_app_marker = "app/terminal";
inline constexpr std::string_view not_terminal_app_text =
    "terminal commands are only available in the Terminal app";

// Passes when `panel_url` names the Terminal app.
fw::Result<void> require_terminal_app_for(std::string_view panel_url);

// The gate of every pty_* command, over this build's panel address.
fw::Result<void> require_terminal_app();

}  // namespace kelmo::terminal
