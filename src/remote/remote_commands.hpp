// The kelmo_rd_* page commands. Each runs as a task: the wrapper moves the
// call onto the runtime and returns at once; the task reads the page
// arguments, runs the remote-desktop gate (which refuses outside the Remote
// Desktop app), drives the engine and answers.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::remote {

// {} -> {installed, ...what the engine says}
void kelmo_rd_info(fw::Invoke&& invoke);
// {} -> null
void kelmo_rd_start(fw::Invoke&& invoke);
void kelmo_rd_new_password(fw::Invoke&& invoke);
// {password: text} -> null
void kelmo_rd_set_password(fw::Invoke&& invoke);

}  // namespace kelmo::remote
