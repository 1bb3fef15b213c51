// The per-user folder for temporary files, as the system reports it.
#pragma once

#include <filesystem>

namespace platform {

// TMPDIR when it is set and not empty, else the system's default folder.
std::filesystem::path system_temp_dir();

}  // namespace platform
