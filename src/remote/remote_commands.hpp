// The kelmo_rd_* page commands as far as this build needs them. Each runs as
// a task: the wrapper moves the call onto the runtime and returns at once;
// the task reads the page arguments, runs the remote-desktop gate (which
// refuses outside the Remote Desktop app) and answers.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::remote {

// {}
void kelmo_rd_info(fw::Invoke&& invoke);
void kelmo_rd_start(fw::Invoke&& invoke);
void kelmo_rd_new_password(fw::Invoke&& invoke);
// {password: text}
void kelmo_rd_set_password(fw::Invoke&& invoke);

}  // namespace kelmo::remote
