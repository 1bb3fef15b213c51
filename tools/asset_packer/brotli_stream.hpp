// The two ways an asset's bytes become its stored Brotli stream.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace kelmo::asset_packer {

using Bytes = std::vector<std::uint8_t>;

// Every stream is written for a 4 MiB window (22 bits).
inline constexpr int stream_window_bits = 22;

// Compresses at the highest quality.
std::expected<Bytes, std::string> brotli_compress(std::span<const std::uint8_t> content);

// Wraps content that is already compressed (a WOFF2 font) without trying to
// compress it again: uncompressed meta-blocks, then the empty last
// meta-block. One meta-block holds up to 16 MiB, so a font needs one.
Bytes brotli_store(std::span<const std::uint8_t> content);

}  // namespace kelmo::asset_packer
