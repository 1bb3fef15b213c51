// The desktop's trash (the Recycle Bin on Windows): items moved there can be
// restored by the desktop's own file manager.
#pragma once

#include <expected>
#include <string>
#include <vector>

namespace platform {

// Moves every path of `paths` to the trash, in the given order. Every path
// is first resolved (an empty path, a root, or a path whose parent folder
// cannot be resolved fails the whole call before anything moves); the first
// item that cannot be moved then ends the call, and the items moved before
// it stay in the trash. A failure is the description of what went wrong.
std::expected<void, std::string> move_to_trash(const std::vector<std::string>& paths);

}  // namespace platform
