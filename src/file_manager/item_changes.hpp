// Renaming an item in its folder, creating empty files and folders under a
// free name, and handing an item to the desktop to open.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "src/file_manager/result.hpp"

namespace kelmo::file_manager {

inline constexpr std::string_view invalid_name_characters = "/\\:*?\"<>|";
inline constexpr std::string_view invalid_name_text = "invalid name";
inline constexpr std::string_view name_taken_text = "a file with this name already exists";

// Renames `path` to `name` in the same folder: CreatedPath {path}.
Result<nlohmann::json> rename_item(const std::string& path, std::string_view name);

// Creates an empty file at the first free name for `path`: CreatedPath {path}.
Result<nlohmann::json> create_file(const std::string& path);

// Creates a folder (and missing parents) at the first free name for `path`.
Result<nlohmann::json> create_folder(const std::string& path);

// Opens `path` with the default application of its type, without waiting
// for the application: null.
Result<nlohmann::json> open_item(const std::string& path);

}  // namespace kelmo::file_manager
