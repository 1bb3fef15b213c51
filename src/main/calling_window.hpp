// The window a page call came from, as the framework hands it over.
#pragma once

#include <memory>

#include "framework/core/invoke.hpp"
#include "framework/core/window.hpp"

namespace kelmo::shell {

fw::Result<std::shared_ptr<fw::Window>> calling_window(const fw::Invoke& invoke);

// Runs `body` as a detached task of the runtime, which answers the call
// with its result; the call is moved into the task.
void spawn_command(fw::Invoke&& invoke, fw::CommandResult (*body)(const fw::Invoke&));

}  // namespace kelmo::shell
