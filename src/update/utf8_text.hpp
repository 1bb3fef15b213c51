// A path as the page sees it: its bytes as UTF-8 text, each ill-formed part
// replaced by U+FFFD.
#pragma once

#include <filesystem>
#include <string>

namespace kelmo::update {

std::string path_text(const std::filesystem::path& path);

}  // namespace kelmo::update
