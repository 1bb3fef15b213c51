// The gate of the kelmo_rd_* commands: they work only in the Remote Desktop
// build.
#pragma once

#include "src/app_gate/app_gate.hpp"

namespace kelmo::remote {

inline constexpr app_gate::AppGate remote_desktop_app_gate{"app/remote-desktop",
                                                           "not the remote-desktop app"};

}  // namespace kelmo::remote
