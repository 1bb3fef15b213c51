// The file commands work only in the File Manager build of the shell; which
// app a build is, is fixed by its compiled-in panel address.
#pragma once

#include <string_view>

#include "src/file_manager/result.hpp"

namespace kelmo::file_manager {

inline constexpr std::string_view file_manager_app_marker = "app/file-manager";
inline constexpr std::string_view not_file_manager_app_text =
    "file commands are only available in the File Manager app";

// Passes when `panel_url` names the File Manager app.
Result<void> require_file_manager_app_for(std::string_view panel_url);

// The gate of every fm_* command, over this build's panel address.
Result<void> require_file_manager_app();

}  // namespace kelmo::file_manager
