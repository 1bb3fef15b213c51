// The shape of the embedded asset table. The table itself is generated at
// build time by the asset packer (tools/asset_packer) from the files of web/.
#pragma once

#include <span>
#include <string_view>

#include "framework/core/asset_provider.hpp"
#include "perfect_hash/perfect_hash.hpp"

namespace kelmo {

// The inline-script hashes of one page.
struct PageScriptHashes {
  std::string_view key;
  std::span<const std::string_view> hashes;
};

struct AssetTable {
  perfect_hash::Map<fw::AssetEntry> assets;
  // Those of "/capacitor-bridge.js" and "/app.js", in this order.
  std::span<const std::string_view> script_hashes;
  perfect_hash::Map<PageScriptHashes> page_script_hashes;
};

// Constant data of the program image, made by the packer.
extern const AssetTable embedded_asset_table;

}  // namespace kelmo
