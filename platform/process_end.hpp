// Ending another process at once, as the system's hard kill does: the
// process gets no chance to refuse or to tidy up.
#pragma once

#include <cstdint>

namespace platform {

// Ends the process `pid` (SIGKILL on POSIX); answers whether the system
// did so. An id no process can have (0, or beyond the system's range) ends
// nothing.
bool end_process(std::uint32_t pid);

}  // namespace platform
