// Opening an item the way the desktop's own file manager does: with the
// application the user chose as the default for its type (on Windows, the
// shell's "open").
#pragma once

#include <expected>
#include <string>

namespace platform {

// Starts the default application of `path`'s type on it and returns without
// waiting for the application. Fails with a text that names the item when
// it cannot be examined, when no application is set for its type, or when
// the application cannot be started.
std::expected<void, std::string> open_with_default_application(const std::string& path);

}  // namespace platform
