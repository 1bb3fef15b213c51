// The program's identity, fixed at build time.
#pragma once

#include <string_view>

namespace kelmo {

inline constexpr std::string_view product_name = "Kelmo-file-manager";
inline constexpr std::string_view app_version = "1.0.0";
inline constexpr std::string_view app_identifier = "io.kelmo.desktop.file-manager";
inline constexpr std::string_view package_name = "kelmo_file_manager";
inline constexpr std::string_view package_authors = "Kelmo";
inline constexpr std::string_view package_description =
    "Kelmo desktop standalone \u2014 file-manager";

}  // namespace kelmo
