// The two command-line switches that make the program a small tool for the
// shared sign-in: whole, case-sensitive arguments at any position.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kelmo::shell {

inline constexpr std::string_view signin_state_switch = "--kelmo-signin-state";
inline constexpr std::string_view signout_switch = "--kelmo-signout";

enum class SigninSwitch { none, state, signout };

// The state switch wins when both are there.
SigninSwitch find_signin_switch(std::span<const std::string> arguments);

}  // namespace kelmo::shell
