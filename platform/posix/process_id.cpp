/*
 * Answers the calling process's own id, widened to unsigned long.
 */
#include "platform/process_id.hpp"

#include <unistd.h>

namespace platform {

unsigned long current_process_id() { return static_cast<unsigned long>(::getpid()); }

}  // namespace platform
