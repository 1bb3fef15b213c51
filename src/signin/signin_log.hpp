// The sign-in's log: one line each on standard error, tagged "[kelmo-signin] ".
// Tokens, tickets and records never go into a message.
#pragma once

#include <string_view>

namespace kelmo::signin {

inline constexpr std::string_view log_tag = "[kelmo-signin] ";

void log_signin(std::string_view message);

}  // namespace kelmo::signin
