// Signals to the processes of one session, for ending a terminal's session
// as a whole: its background jobs run in process groups of their own, but
// they all stay in the terminal's session.
#pragma once

#include <sys/types.h>

namespace platform::posix {

// Sends `signal` to every process of `session` (the session's id is its
// leader's process id). Each process is held by a handle taken before its
// session is checked, so that an id that ends and goes to another process
// meanwhile is never signalled. A process that is gone is passed over.
void signal_session(pid_t session, int signal);

}  // namespace platform::posix
