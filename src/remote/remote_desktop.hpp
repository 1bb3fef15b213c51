// What the kelmo_rd_* commands do once the remote-desktop gate has passed.
// Each looks for the engine in `places` afresh and keeps nothing.
#pragma once

#include <string_view>

#include "framework/core/result.hpp"
#include "src/remote/remote_engine.hpp"

namespace kelmo::remote {

inline constexpr std::string_view info_option = "--kelmo-info";
inline constexpr std::string_view new_password_option = "--kelmo-new-password";

// {installed: false} without an engine; else what the engine says about
// itself, with `installed` true.
fw::CommandResult remote_desktop_info(const EnginePlaces& places);

// Has the engine make a new password; null.
fw::CommandResult new_engine_password(const EnginePlaces& places);

// Has the engine install its service, elevated; null once PowerShell ends.
fw::CommandResult start_engine_service(const EnginePlaces& places);

// Checks `password`, then has the engine take it, elevated; null once the
// engine has ended.
fw::CommandResult set_engine_password(const EnginePlaces& places, std::string_view password);

}  // namespace kelmo::remote
