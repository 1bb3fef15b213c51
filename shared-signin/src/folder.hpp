// The per-user sign-in folder where the platform's desktop apps meet: it
// holds the device lock and the signed-out marker. Also the millisecond
// clock that the record and the marker use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kelmo::shared_signin {

inline constexpr std::string_view signin_dir_variable = "KELMO_SIGNIN_DIR";
inline constexpr std::string_view signed_out_marker_name = "signed-out-at";

// The current system time as Unix milliseconds, truncated; 0 at or before 1970.
std::int64_t now_ms();

// 32-bit FNV-1a with the offset basis 0x84222325 (the low half of the 64-bit
// basis), the hash that names the folder after the user's home.
std::uint32_t home_hash(std::string_view bytes);

// KELMO_SIGNIN_DIR itself when set and not empty; otherwise XDG_RUNTIME_DIR
// (or the temporary folder) joined with "kelmo-signin-" and the 8 hex digits
// of home_hash(HOME). Never creates the folder.
std::filesystem::path signin_dir();

// The marker's time: the file's text, trimmed, as a signed decimal; 0 when
// the file is missing, unreadable, not UTF-8 or not such a number.
std::int64_t read_signed_out_at(const std::filesystem::path& dir);

// Advances the marker to now, or to one past its previous value when that is
// later, so that every sign-out leaves a newer time even when the clock went
// back. Failures are ignored: the marker is advisory.
void write_signed_out_at(const std::filesystem::path& dir);

}  // namespace kelmo::shared_signin
