// The system-monitor commands work only in the System Monitor build of the
// shell; which app a build is, is fixed by its compiled-in panel address.
#pragma once

#include <string_view>

#include "framework/core/result.hpp"

namespace kelmo::system_monitor {

inline constexpr std::string_view system_monitor_app_marker = "app/system-monitor";
inline constexpr std::string_view not_system_monitor_app_text =
    "system monitor commands are only available in the System Monitor app";

// Passes when `panel_url` names the System Monitor app.
fw::Result<void> require_system_monitor_app_for(std::string_view panel_url);

// The gate of every sysmon_* command, over this build's panel address.
fw::Result<void> require_system_monitor_app();

}  // namespace kelmo::system_monitor
