// What the framework asks of the program's embedded front end: the pages,
// scripts, styles, images and fonts it serves on the local scheme.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace fw {

// One stored asset: its URL path ("/index.html") and its Brotli stream.
struct AssetEntry {
  std::string_view key;
  std::span<const std::uint8_t> stream;
};

// Implementations are immutable and answer from any thread at once.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;

  // The decoded content stored under `key` (a path beginning with "/"), in a
  // buffer the caller owns; nothing for an unknown key or a stream that does
  // not decode.
  virtual std::optional<std::vector<std::uint8_t>> asset_get(std::string_view key) const = 0;

  // Every stored asset with its stored (compressed) bytes, borrowed from the
  // provider.
  virtual std::vector<AssetEntry> asset_list() const = 0;

  // The content-security script hashes that apply to the page `page_key`.
  virtual std::vector<std::string_view> asset_script_hashes(std::string_view page_key) const = 0;
};

}  // namespace fw
