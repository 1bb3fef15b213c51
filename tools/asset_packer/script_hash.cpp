#include "tools/asset_packer/script_hash.hpp"

#include <array>

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace kelmo::asset_packer {

std::string csp_script_hash(std::span<const std::uint8_t> script) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(script.data(), script.size(), digest.data());
  std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> base64{};
  const int length = EVP_EncodeBlock(base64.data(), digest.data(), digest.size());
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data()), length) + "'";
}

}  // namespace kelmo::asset_packer
