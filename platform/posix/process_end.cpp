#include "platform/process_end.hpp"

#include <signal.h>

#include <limits>

namespace platform {

// kill(2) reads 0 and negative ids as whole process groups, and every id
// beyond the range of pid_t would turn negative: neither names one process.
bool end_process(std::uint32_t pid) {
  if (pid == 0 || pid > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) return false;
  return ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

}  // namespace platform
