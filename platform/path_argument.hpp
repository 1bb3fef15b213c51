// Paths handed to the system must not hold NUL characters: the system would
// silently act on the shorter path before the NUL.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace platform {

// The text a path holding a NUL fails with, on every platform alike.
inline constexpr std::string_view nul_in_path_text = "strings passed to WinAPI cannot contain NULs";

inline bool holds_nul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

inline std::expected<void, std::string> check_no_nul(std::string_view path) {
  if (holds_nul(path)) return std::unexpected(std::string(nul_in_path_text));
  return {};
}

}  // namespace platform
