// The path of the running program's own executable, to start it again.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace platform {

std::expected<std::filesystem::path, std::string> own_executable_path();

}  // namespace platform
