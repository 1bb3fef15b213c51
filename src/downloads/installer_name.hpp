// Cleaning the installer file name a page sends, so that the file always
// lands directly in its download folder under a name of a known kind.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace kelmo::downloads {

inline constexpr std::string_view bad_installer_name_text = "bad installer name";
inline constexpr std::string_view unsupported_installer_kind_text = "unsupported installer kind";
inline constexpr std::size_t max_installer_name_bytes = 128;

// Keeps the part after the last "/" or "\", drops every character but
// ASCII letters, digits, "-", "." and "_", trims dots at both ends and
// requires 1 to 128 bytes and a ".exe", ".msi", ".appimage" or ".deb"
// ending in any letter case. The answer keeps its own letter case.
std::expected<std::string, std::string> check_installer_name(std::string_view name);

// ASCII letters lower-cased, every other byte as it is.
std::string ascii_lower(std::string_view text);

}  // namespace kelmo::downloads
