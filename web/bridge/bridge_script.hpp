#pragma once

#include <string_view>

namespace kelmo {

// The page bridge script that the main window and every panel window run at
// the start of each document, after their own prefix of page globals.
std::string_view bridge_script();

}  // namespace kelmo
