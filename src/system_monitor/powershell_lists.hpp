// The lists that the System Monitor reads through PowerShell: services,
// start-up entries and the processes that own a main window. Each call
// starts a fresh PowerShell and waits for it; nothing is cached.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelmo::system_monitor {

inline constexpr std::string_view services_script =
    "[Console]::OutputEncoding=[Text.Encoding]::UTF8; Get-Service | Select-Object "
    "Name,DisplayName,@{n='Status';e={$_.Status.ToString()}},@{n='StartType';e={$_.StartType."
    "ToString()}} | ConvertTo-Json -Compress";
inline constexpr std::string_view startup_script =
    "[Console]::OutputEncoding=[Text.Encoding]::UTF8; Get-CimInstance Win32_StartupCommand | "
    "Select-Object Name,Command,Location,User | ConvertTo-Json -Compress";
inline constexpr std::string_view app_windows_script =
    "Get-Process | Where-Object { $_.MainWindowHandle -ne 0 } | Select-Object -ExpandProperty Id "
    "| ConvertTo-Json -Compress";

// {services: what PowerShell listed, unchanged (one service comes as one
// object), or [] when it printed no JSON}
nlohmann::json services_list();
// {startup: the same for the start-up entries}
nlohmann::json startup_list();
// {pids: [u32...]}, the processes that own a main window.
nlohmann::json app_windows_list();

// The process ids in PowerShell's answer: an array keeps its non-negative
// integers in order; one non-negative integer is a list of itself, any other
// single number the list [0]; anything else no ids. Ids keep their low 32
// bits.
std::vector<std::uint32_t> app_window_pids(const nlohmann::json& value);

}  // namespace kelmo::system_monitor
