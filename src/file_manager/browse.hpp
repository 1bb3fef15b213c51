// What the File Manager page browses: one folder's entries in display order
// with its parent, and the starting points of the navigation pane.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "src/file_manager/result.hpp"

namespace kelmo::file_manager {

// The FolderListing of `path`: {entries, parent, path}.
Result<nlohmann::json> list_folder(const std::string& path);

// The RootsAnswer: {drives, places, sep}.
nlohmann::json list_roots();

}  // namespace kelmo::file_manager
