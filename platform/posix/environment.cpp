/*
 * Leaves the presence check to setenv: with a zero overwrite flag it keeps an existing value and
 * still reports success.
 */
#include "platform/environment.hpp"

#include <cstdlib>

#include "platform/os_error.hpp"

namespace platform {

std::expected<void, std::string> set_env_if_absent(const std::string& name,
                                                   const std::string& value) {
  if (setenv(name.c_str(), value.c_str(), /*overwrite=*/0) != 0)
    return std::unexpected(last_os_error_text());
  return {};
}

}  // namespace platform
