// Installing a program the store page downloaded into the app-store slot:
// the install takes the file out of the slot, checks that it is complete,
// runs its installer silently and deletes it; a cancel drops the download.
//
// A download in the slot ends in one of three ways: the install takes it
// (run, then deleted; or deleted at once when incomplete), the cancel
// deletes it, or a later begin forgets it. Only an installer that could not
// be started leaves its file behind.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/process.hpp"
#include "src/downloads/download_slot.hpp"

namespace kelmo::fendal {

// Takes the file out of the slot (a second install finds none). The file
// is complete when its size is not 0 and equals the bytes received, and an
// announced total equals them too; an incomplete file is deleted.
std::expected<std::filesystem::path, std::string> take_complete_download(
    downloads::DownloadSlot& slot);

// "cmd" starting the installer and waiting for it: msiexec's quiet install
// for a .msi, the installer's own silent switch for anything else.
platform::ProgramCall app_installer_call(const std::filesystem::path& file);

// Runs the installer and waits for it, then deletes its file. Answers
// {"exit": code}; a non-zero code is the installer's verdict, not a failure
// of this step. When "cmd" cannot be started the file stays.
std::expected<nlohmann::json, std::string> run_app_installer(const std::filesystem::path& file);

// Empties the slot and deletes the file of a download in progress, under
// the lock so that no chunk can append to it meanwhile.
std::expected<void, std::string> cancel_download(downloads::DownloadSlot& slot);

}  // namespace kelmo::fendal
