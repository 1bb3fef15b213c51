// What the begin and chunk commands of both families do, each in its own
// slot: the slot first (a missing one is refused before the arguments),
// then the arguments read by name.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"
#include "src/downloads/download_transfer.hpp"

namespace kelmo::downloads {

// {filename: text, total: unsigned or null} -> the created file's path.
template <class Slot>
fw::Result<std::string> begin_command(const fw::Invoke& invoke, std::string_view folder_name);

// {data: base64 text} -> received and total after the chunk.
template <class Slot>
fw::Result<ChunkProgress> chunk_command(const fw::Invoke& invoke);

}  // namespace kelmo::downloads
