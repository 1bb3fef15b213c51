// A path as a page sees it: its bytes as UTF-8 text, each ill-formed part
// replaced by U+FFFD.
#pragma once

#include <filesystem>
#include <string>

namespace kelmo::text {

std::string path_text(const std::filesystem::path& path);

}  // namespace kelmo::text
