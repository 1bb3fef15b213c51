// Copying and moving items into a folder under names that are not taken.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "src/file_manager/result.hpp"

namespace kelmo::file_manager {

inline constexpr int highest_free_name_number = 9999;
inline constexpr std::string_view bad_source_text = "bad source";
inline constexpr std::string_view copy_into_itself_text = "cannot copy a folder into itself";
inline constexpr std::string_view move_into_itself_text = "cannot move a folder into itself";
inline constexpr std::string_view no_free_name_text =
    "no free name: every numbered name up to 9999 is taken";
inline constexpr std::string_view link_cycle_text =
    "cannot copy a folder that leads back into itself through a link";
inline constexpr std::string_view trash_failure_prefix = "Error during a `trash` operation: ";

// `target` when nothing is there; else the first free "stem (N).ext" in the
// same folder for N from 2 to 9999; `target` itself when all are taken.
std::string free_target_name(const std::string& target);

// Copies `source` (a file, or a folder with everything in it; links are
// followed) to `target`. What was copied before a failure stays.
Result<void> copy_recursive(const std::string& source, const std::string& target);

// Copies every source into `dest` under a free name: DoneCount {done}.
Result<nlohmann::json> copy_items(const std::vector<std::string>& sources, const std::string& dest);

// Moves every source into `dest` under a free name by a rename, else by a
// copy and then the trash: DoneCount {done}.
Result<nlohmann::json> move_items(const std::vector<std::string>& sources, const std::string& dest);

// Sends the items to the trash in one call: DoneCount {done}.
Result<nlohmann::json> trash_items(const std::vector<std::string>& paths);

}  // namespace kelmo::file_manager
