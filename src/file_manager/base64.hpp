#pragma once

#include <string>
#include <string_view>

namespace kelmo::file_manager {

// Base64 of `bytes` (RFC 4648: the standard alphabet, "=" padding, no line
// breaks).
std::string base64_encode(std::string_view bytes);

}  // namespace kelmo::file_manager
