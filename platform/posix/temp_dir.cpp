#include "platform/temp_dir.hpp"

#include <cstdlib>

namespace platform {

std::filesystem::path system_temp_dir() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0') return tmpdir;
  return "/tmp";
}

}  // namespace platform
