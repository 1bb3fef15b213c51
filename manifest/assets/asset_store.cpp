#include "manifest/assets/asset_store.hpp"

#include "manifest/assets/brotli_decode.hpp"

namespace kelmo {

AssetStore::AssetStore() : AssetStore(embedded_asset_table) {}

AssetStore::AssetStore(const AssetTable& table) : table_(&table) {}

std::optional<std::vector<std::uint8_t>> AssetStore::asset_get(std::string_view key) const {
  const fw::AssetEntry* entry = table_->assets.find(key);
  if (!entry) return std::nullopt;
  return brotli_decode(entry->stream);
}

std::vector<fw::AssetEntry> AssetStore::asset_list() const {
  return {table_->assets.entries.begin(), table_->assets.entries.end()};
}

std::vector<std::string_view> AssetStore::asset_script_hashes(std::string_view page_key) const {
  std::vector<std::string_view> hashes(table_->script_hashes.begin(), table_->script_hashes.end());
  if (const PageScriptHashes* page = table_->page_script_hashes.find(page_key)) {
    hashes.insert(hashes.end(), page->hashes.begin(), page->hashes.end());
  }
  return hashes;
}

}  // namespace kelmo
