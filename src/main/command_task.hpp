// Commands that run as detached tasks of the asynchronous runtime, off the
// event-loop thread, and answer when their body ends.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::shell {

// Moves the call into a new task, which answers it with `body`'s result.
void spawn_command(fw::Invoke&& invoke, fw::CommandResult (*body)(const fw::Invoke&));

}  // namespace kelmo::shell
