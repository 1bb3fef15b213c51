/*
 * Connects command invocations to the download functions: each template takes its slot from the
 * app's state, reads its arguments and passes both on.
 */
#include "src/downloads/download_commands.hpp"

#include <cstdint>
#include <optional>

#include "framework/core/app.hpp"
#include "framework/core/args.hpp"
#include "src/downloads/download_slot.hpp"

namespace kelmo::downloads {

template <class Slot>
fw::Result<std::string> begin_command(const fw::Invoke& invoke, std::string_view folder_name) {
  FW_TRY(slot, invoke.app->state<Slot>(invoke, "slot"));
  FW_TRY(filename, fw::arg<std::string>(invoke, "filename"));
  // Read as optional, unlike the filename, so a download can begin without a known total.
  FW_TRY(total, fw::opt_arg<std::uint64_t>(invoke, "total"));
  return begin_download(*slot, folder_name, filename, total);
}

template <class Slot>
fw::Result<ChunkProgress> chunk_command(const fw::Invoke& invoke) {
  FW_TRY(slot, invoke.app->state<Slot>(invoke, "slot"));
  FW_TRY(data, fw::arg<std::string>(invoke, "data"));
  return append_chunk(*slot, data);
}

// The template bodies are visible only in this source file, so a further slot type needs its own
// instantiations here to link.
template fw::Result<std::string> begin_command<UpdateSlot>(const fw::Invoke&, std::string_view);
template fw::Result<std::string> begin_command<FendalSlot>(const fw::Invoke&, std::string_view);
template fw::Result<ChunkProgress> chunk_command<UpdateSlot>(const fw::Invoke&);
template fw::Result<ChunkProgress> chunk_command<FendalSlot>(const fw::Invoke&);

}  // namespace kelmo::downloads
