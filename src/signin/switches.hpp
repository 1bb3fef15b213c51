// The two command-line switches: --kelmo-signin-state prints whether a valid
// shared record is present, --kelmo-signout signs out everywhere. They work
// whatever KELMO_SHARED_SIGNIN says, and open no window.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace kelmo::signin {

inline constexpr std::string_view state_switch = "--kelmo-signin-state";
inline constexpr std::string_view signout_switch = "--kelmo-signout";

// Whether any argument (the program path included) is one of the switches,
// byte for byte.
bool has_signin_switch(std::span<const std::string> arguments);

// Answers the switches and gives the exit code: 0, or 2 when the sign-out
// failed. The state switch wins when both are given. Nothing when neither is.
std::optional<int> run_signin_switch(std::span<const std::string> arguments, std::ostream& out,
                                     std::ostream& err);

}  // namespace kelmo::signin
