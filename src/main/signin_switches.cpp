#include "src/main/signin_switches.hpp"

#include <algorithm>

namespace kelmo::shell {

SigninSwitch find_signin_switch(std::span<const std::string> arguments) {
  const auto present = [&](std::string_view wanted) {
    return std::ranges::any_of(arguments, [&](const std::string& arg) { return arg == wanted; });
  };
  if (present(signin_state_switch)) return SigninSwitch::state;
  if (present(signout_switch)) return SigninSwitch::signout;
  return SigninSwitch::none;
}

}  // namespace kelmo::shell
