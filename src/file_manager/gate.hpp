// The gate of the fm_* commands: they work only in the File Manager build.
#pragma once

#include "src/app_gate/app_gate.hpp"

namespace kelmo::file_manager {

inline constexpr app_gate::AppGate file_manager_app_gate{
    "app/file-manager", "file commands are only available in the File Manager app"};

}  // namespace kelmo::file_manager
