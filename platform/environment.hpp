// The process environment, which every child process inherits.
#pragma once

#include <expected>
#include <string>

namespace platform {

// Sets `name` to `value` unless it is present already, with any value,
// the empty text included.
std::expected<void, std::string> set_env_if_absent(const std::string& name,
                                                   const std::string& value);

}  // namespace platform
