#include "src/update/update_install.hpp"

#include <system_error>

#include "platform/plain_file.hpp"
#include "src/downloads/installer_name.hpp"
#include "text/path_text.hpp"

namespace kelmo::update {
namespace {

std::string lower_file_name(const std::filesystem::path& file) {
  return downloads::ascii_lower(text::path_text(file.filename()));
}

}  // namespace

platform::ProgramCall update_installer_call(const std::filesystem::path& file) {
  const std::string name = lower_file_name(file);
  if (name.ends_with(".exe") || name.ends_with(".msi"))
    return {"cmd", {"/C", "start", "", file.string(), "/S", "/UPDATE", "/R"}};
  if (name.ends_with(".appimage")) return {file.string(), {}};
  return {"xdg-open", {file.string()}};
}

std::expected<std::string, std::string> start_update_installer(downloads::DownloadSlot& slot) {
  downloads::DownloadFields download;
  {
    auto fields = slot.lock();
    if (!fields) return std::unexpected(fields.error());
    if (!(*fields)->file)
      return std::unexpected(std::string(downloads::no_download_in_progress_text));
    download = **fields;
  }
  const std::filesystem::path& file = *download.file;

  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size == 0 || size != download.received)
    return std::unexpected(std::string(downloads::incomplete_download_text));
  if (download.total != 0 && download.total != download.received)
    return std::unexpected(std::string(size_mismatch_text));

  // The page's bytes arrive without an executable bit, which an AppImage
  // needs before it can run as itself.
  if (lower_file_name(file).ends_with(".appimage")) {
    if (auto marked = platform::make_executable(file); !marked)
      return std::unexpected(std::string(failed_to_start_installer_prefix) + marked.error());
  }
  if (auto started = platform::start_detached(update_installer_call(file)); !started)
    return std::unexpected(std::string(failed_to_start_installer_prefix) + started.error());
  return text::path_text(file);
}

}  // namespace kelmo::update
