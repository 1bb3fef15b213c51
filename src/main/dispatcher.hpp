// The application's single command handler: finds an admitted page command
// by its name and runs it: a synchronous wrapper of the family that owns
// it, a body of its own, or a detached task that answers when it ends.
#pragma once

#include <string_view>
#include <vector>

#include "framework/core/invoke.hpp"

namespace kelmo::shell {

// True when the name is one of the shell's commands (the call is then
// answered by the command); false leaves the call untouched.
bool command_dispatcher(fw::Invoke& invoke);

// Whether the dispatcher takes `name`, touching nothing.
bool is_dispatched(std::string_view name);

// Every name the dispatcher takes, in table order.
std::vector<std::string_view> dispatched_command_names();

}  // namespace kelmo::shell
