// The embedded front end as the framework reaches it: the program's asset
// provider over the packed asset table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/core/asset_provider.hpp"
#include "manifest/assets/asset_table.hpp"

namespace kelmo {

// Immutable and lock-free: it refers only to constant data, and every call
// decodes into buffers of its own, so requests may run on any threads at once.
class AssetStore final : public fw::AssetProvider {
 public:
  // Over the table built into the program.
  AssetStore();
  // Over another table, which must outlive the store.
  explicit AssetStore(const AssetTable& table);

  // Decodes the key's stream anew at every call: nothing decoded is kept.
  std::optional<std::vector<std::uint8_t>> asset_get(std::string_view key) const override;
  // Every row in slot order, with its stored bytes.
  std::vector<fw::AssetEntry> asset_list() const override;
  // The two script hashes, then the page's own inline-script hashes.
  std::vector<std::string_view> asset_script_hashes(std::string_view page_key) const override;

 private:
  const AssetTable* table_;
};

}  // namespace kelmo
