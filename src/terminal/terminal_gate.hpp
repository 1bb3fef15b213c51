// The gate of the pty_* commands: they work only in the Terminal build.
#pragma once

#include "src/app_gate/app_gate.hpp"

namespace kelmo::terminal {

inline constexpr app_gate::AppGate terminal_app_gate{
    "app/terminal", "terminal commands are only available in the Terminal app"};

}  // namespace kelmo::terminal
