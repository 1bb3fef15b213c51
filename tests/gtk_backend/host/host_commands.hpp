// The test commands of the host program ("host_*") and what they observe of
// its windows.
#pragma once

#include "framework/core/acl.hpp"
#include "framework/core/app.hpp"

namespace fw::gtk::testing {

// Grants the host commands to the same windows and pages as the program's own.
void grant_host_commands(fw::ResolvedCapability& capability);

fw::CommandDispatcher host_dispatcher();

// Records the window's focus events and navigation failures, and shows a
// small offline page for failures that are not cancellations.
void watch_window(fw::Window& window);

}  // namespace fw::gtk::testing
