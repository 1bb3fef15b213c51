// The remote-desktop commands work only in the Remote Desktop build of the
// shell; which app a build is, is fixed by its compiled-in panel address.
#pragma once

#include <string_view>

#include "framework/core/result.hpp"

namespace kelmo::remote {

inline constexpr std::string_view remote_desktop_app_marker = "app/remote-desktop";
inline constexpr std::string_view not_remote_desktop_app_text = "not the remote-desktop app";

// Passes when `panel_url` names the Remote Desktop app.
fw::Result<void> require_remote_desktop_app_for(std::string_view panel_url);

// The gate of every kelmo_rd_* command, over this build's panel address.
fw::Result<void> require_remote_desktop_app();

}  // namespace kelmo::remote
