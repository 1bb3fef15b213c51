#include "src/downloads/download_transfer.hpp"

#include "platform/plain_file.hpp"
#include "platform/private_folder.hpp"
#include "platform/temp_dir.hpp"
#include "src/downloads/installer_name.hpp"
#include "text/base64.hpp"
#include "text/path_text.hpp"

namespace kelmo::downloads {

std::filesystem::path download_folder(std::string_view folder_name) {
  return platform::system_temp_dir() / folder_name;
}

std::expected<std::string, std::string> begin_download(DownloadSlot& slot,
                                                       std::string_view folder_name,
                                                       std::string_view filename,
                                                       std::optional<std::uint64_t> total) {
  auto name = check_installer_name(filename);
  if (!name) return std::unexpected(name.error());

  const std::filesystem::path folder = download_folder(folder_name);
  if (auto created = platform::create_private_folder(folder); !created)
    return std::unexpected(created.error());

  std::filesystem::path file = folder / *name;
  if (auto created = platform::create_empty_file(file); !created)
    return std::unexpected(created.error());

  auto fields = slot.lock();
  if (!fields) return std::unexpected(fields.error());
  (*fields)->file = file;
  (*fields)->total = total.value_or(0);
  (*fields)->received = 0;
  return text::path_text(file);
}

std::expected<ChunkProgress, std::string> append_chunk(DownloadSlot& slot, std::string_view data) {
  auto bytes = kelmo::text::base64_decode(data);
  if (!bytes) return std::unexpected(bytes.error());

  auto fields = slot.lock();
  if (!fields) return std::unexpected(fields.error());
  DownloadFields& download = **fields;
  if (!download.file) return std::unexpected(std::string(no_download_in_progress_text));
  if (auto appended = platform::append_to_file(*download.file, *bytes); !appended)
    return std::unexpected(appended.error());
  download.received += bytes->size();
  return ChunkProgress{download.received, download.total};
}

}  // namespace kelmo::downloads
