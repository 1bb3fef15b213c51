// Commands that run as detached tasks of the asynchronous runtime, off the
// event-loop thread, and answer when their body ends.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::shell {

// Moves the call into a new task, which answers it with `body`'s result.
void spawn_command(fw::Invoke&& invoke, fw::CommandResult (*body)(const fw::Invoke&));

// For file commands, which may take seconds (a big folder, a copy of
// gigabytes): the body runs on the blocking pool, so the windows stay
// responsive meanwhile. Reads run side by side; changes run one at a time in
// the order they came, so that two pastes never race for one free name.
void spawn_file_read(fw::Invoke&& invoke, fw::CommandResult (*body)(const fw::Invoke&));
void spawn_file_change(fw::Invoke&& invoke, fw::CommandResult (*body)(const fw::Invoke&));

}  // namespace kelmo::shell
