#include "text/path_text.hpp"

#include "text/utf8.hpp"

namespace kelmo::text {

std::string path_text(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

}  // namespace kelmo::text
