// The process switch that turns the whole shared sign-in off.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace kelmo::signin {

inline constexpr std::string_view shared_signin_variable = "KELMO_SHARED_SIGNIN";

// Off only when KELMO_SHARED_SIGNIN, trimmed of white space, is exactly "0".
// Read anew on every call.
bool shared_signin_enabled();

// The newest signed-out marker time this process has seen (0 at start).
// Replaced only by exchange, read by load, from several threads.
std::atomic<std::int64_t>& last_seen_signout_at();

}  // namespace kelmo::signin
