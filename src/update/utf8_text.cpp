#include "src/update/utf8_text.hpp"

#include "text/utf8.hpp"

namespace kelmo::update {

std::string path_text(const std::filesystem::path& path) { return text::lossy_utf8(path.native()); }

}  // namespace kelmo::update
