/*
 * Finds the running program's path by reading the /proc/self/exe link; a failure comes back as the
 * system's error text.
 */
#include "platform/own_executable.hpp"

#include <system_error>

#include "platform/os_error.hpp"

namespace platform {

std::expected<std::filesystem::path, std::string> own_executable_path() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::unexpected(os_error_text(error.value()));
  return path;
}

}  // namespace platform
