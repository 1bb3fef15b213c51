// Receiving an installer from a page: a begin names the file and its size,
// then chunks of base64 text append to it.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "src/downloads/download_slot.hpp"

namespace kelmo::downloads {

// Each family's files lie directly in its own folder under the system
// temporary folder.
inline constexpr std::string_view update_folder_name = "kelmo-update";
inline constexpr std::string_view fendal_folder_name = "kelmo-fendal";

std::filesystem::path download_folder(std::string_view folder_name);

// Cleans the name, creates the folder and the file empty (an existing file
// of that name is emptied) and points the slot at it with the announced
// total. An earlier download of the slot is forgotten, its file left on
// disk. Answers the file's path as text.
std::expected<std::string, std::string> begin_download(DownloadSlot& slot,
                                                       std::string_view folder_name,
                                                       std::string_view filename,
                                                       std::optional<std::uint64_t> total);

struct ChunkProgress {
  std::uint64_t received = 0;
  std::uint64_t total = 0;
};

// Decodes the chunk and appends it to the slot's file under the slot's
// lock, so that the appends of one download never interleave and
// `received` counts exactly the bytes that reached the file.
std::expected<ChunkProgress, std::string> append_chunk(DownloadSlot& slot, std::string_view data);

}  // namespace kelmo::downloads
