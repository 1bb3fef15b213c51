// Whole-file writes that report the operating system's own error text, for
// files received piece by piece.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Creates the file empty: made when missing, emptied when present.
std::expected<void, std::string> create_empty_file(const std::filesystem::path& path);

// Appends all of `bytes` to an existing file; a missing file is an error,
// never created anew.
std::expected<void, std::string> append_to_file(const std::filesystem::path& path,
                                                std::string_view bytes);

// Lets the owner run the file as a program. Systems without such a bit
// accept every file as it is.
std::expected<void, std::string> make_executable(const std::filesystem::path& path);

}  // namespace platform
