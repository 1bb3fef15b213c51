// Emits the packed assets as C++ source of the program's constant data.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "tools/asset_packer/asset_pack.hpp"

namespace kelmo::asset_packer {

// The seed of the perfect hash search: fixed, so one set of files always
// gives the same table.
inline constexpr std::uint64_t placement_seed = 0x6b656c6d6f2d6661ULL;

// The whole generated source file defining kelmo::embedded_asset_table.
std::expected<std::string, std::string> asset_table_source(const AssetPack& pack);

}  // namespace kelmo::asset_packer
