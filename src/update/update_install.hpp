// Starting the self-update's installer once its download is complete. The
// installer runs on its own; the shell never waits for it and leaves its
// file in place.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/process.hpp"
#include "src/downloads/download_slot.hpp"

namespace kelmo::update {

inline constexpr std::string_view size_mismatch_text = "size mismatch";
inline constexpr std::string_view failed_to_start_installer_prefix = "Failed to start installer: ";

// How an installer of each kind is started: Windows installers through
// "cmd" with the silent-update switches, an AppImage as itself, anything
// else (a .deb included) through the desktop's opener.
platform::ProgramCall update_installer_call(const std::filesystem::path& file);

// Checks that the slot's file holds exactly the bytes received and, when a
// total was announced, that it matches; then starts the installer without
// waiting. The slot is only read, so a second call works on the same file.
// Answers the file's path as text.
std::expected<std::string, std::string> start_update_installer(downloads::DownloadSlot& slot);

}  // namespace kelmo::update
