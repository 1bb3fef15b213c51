// The user's own shell: what a terminal starts when no shell is asked for.
#pragma once

#include <string>

namespace platform {

// On POSIX: SHELL when it is set and not empty, else the shell of the
// user's account, else "/bin/sh".
std::string login_shell();

}  // namespace platform
