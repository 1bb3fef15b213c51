// The engine's elevated runs: one-line PowerShell scripts that start it with
// administrator rights, and the rule a page's password must keep first.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "framework/core/result.hpp"

namespace kelmo::remote {

inline constexpr std::string_view bad_password_text = "bad password";
inline constexpr std::size_t min_password_characters = 8;
inline constexpr std::size_t max_password_bytes = 128;

// At least 8 characters, at most 128 bytes, and no quote of either kind.
bool password_acceptable(std::string_view password);

// `text` as a PowerShell single-quoted string. PowerShell ends such a string
// at any of its four single-quote characters, so each of them is doubled.
std::string powershell_quoted(std::string_view text);

// Starts the engine elevated and hidden to install its service.
std::string start_script(const std::filesystem::path& engine);

// Starts the engine elevated and hidden to set `password`, and waits for it.
std::string set_password_script(const std::filesystem::path& engine, std::string_view password);

// Runs `script` in PowerShell without profile or prompts and waits for it;
// its exit code tells nothing (a refused consent looks like success), so
// only a PowerShell that cannot be started is a failure.
fw::Result<void> run_powershell(const std::string& script);

}  // namespace kelmo::remote
