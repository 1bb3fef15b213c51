// Decoding one stored asset stream.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelmo {

// The whole decoded content of one complete Brotli stream, or nothing when
// the stream is corrupt, truncated or followed by further bytes.
std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream);

}  // namespace kelmo
