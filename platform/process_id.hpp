// The running process's own identifier, as the system numbers processes.
#pragma once

namespace platform {

unsigned long current_process_id();

}  // namespace platform
