// The packer's in-memory result: the stored streams, which key uses which
// stream, and the script hashes.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "tools/asset_packer/brotli_stream.hpp"

namespace kelmo::asset_packer {

struct PackedKey {
  std::string key;
  std::size_t stream = 0;  // index into AssetPack::streams
};

struct AssetPack {
  std::vector<Bytes> streams;
  std::vector<PackedKey> keys;
  std::vector<std::string> script_hashes;
};

struct PackRequest {
  struct File {
    std::string key;
    std::string path;
  };
  struct Alias {
    std::string key;
    std::string target;  // a key of `files`
  };
  std::vector<File> files;
  std::vector<Alias> aliases;
  std::vector<std::string> script_hash_keys;  // keys of `files`, in output order
};

// Reads, compresses and checks every file: each stream must decode back to
// its file's bytes before it goes into the program.
std::expected<AssetPack, std::string> pack_assets(const PackRequest& request);

}  // namespace kelmo::asset_packer
