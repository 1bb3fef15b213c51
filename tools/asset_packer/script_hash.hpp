// Content-security source expressions of scripts.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kelmo::asset_packer {

// "'sha256-" + the standard base64 form of the SHA-256 digest of `script`
// + "'": 53 characters.
std::string csp_script_hash(std::span<const std::uint8_t> script);

}  // namespace kelmo::asset_packer
