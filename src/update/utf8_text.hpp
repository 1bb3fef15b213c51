// Text for the page from bytes that should be UTF-8 but may not be: every
// ill-formed sequence becomes U+FFFD, one per maximal ill-formed part.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kelmo::update {

std::string lossy_utf8(std::string_view bytes);

// A path as the page sees it.
std::string path_text(const std::filesystem::path& path);

}  // namespace kelmo::update
