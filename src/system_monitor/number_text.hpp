// Numbers as the GPU tools print them: figures in nvidia-smi's CSV and
// counter values that PowerShell hands over as text, and process ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelmo::system_monitor {

// The text without Unicode white space at either end, read as a whole as an
// optionally signed decimal number ("12", "1.5", ".5", "1e3") or one of
// inf, infinity and nan in any letter case; the nearest double. Nothing for
// anything else: empty text, hexadecimal, grouping commas, trailing letters.
std::optional<double> parse_number(std::string_view text);

// Decimal digits with an optional leading "+" that fit in 32 bits unsigned.
std::optional<std::uint32_t> parse_process_id(std::string_view text);

}  // namespace kelmo::system_monitor
