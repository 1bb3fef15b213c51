#include "src/fendal/fendal_install.hpp"

#include <system_error>

#include "src/downloads/installer_name.hpp"
#include "text/path_text.hpp"

namespace kelmo::fendal {
namespace {

// A file that cannot be deleted is no reason to fail: the folder is the
// system's temporary one.
void delete_quietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace

std::expected<std::filesystem::path, std::string> take_complete_download(
    downloads::DownloadSlot& slot) {
  downloads::DownloadFields download;
  {
    auto fields = slot.lock();
    if (!fields) return std::unexpected(fields.error());
    if (!(*fields)->file)
      return std::unexpected(std::string(downloads::no_download_in_progress_text));
    download = **fields;
    (*fields)->file.reset();
  }
  const std::filesystem::path& file = *download.file;

  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  const bool complete = !error && size != 0 && size == download.received &&
                        (download.total == 0 || download.total == download.received);
  if (!complete) {
    delete_quietly(file);
    return std::unexpected(std::string(downloads::incomplete_download_text));
  }
  return file;
}

platform::ProgramCall app_installer_call(const std::filesystem::path& file) {
  const std::string path = file.string();
  if (downloads::ascii_lower(text::path_text(file)).ends_with(".msi"))
    return {"cmd", {"/C", "start", "", "/wait", "msiexec", "/i", path, "/qn"}};
  return {"cmd", {"/C", "start", "", "/wait", path, "/S"}};
}

std::expected<nlohmann::json, std::string> run_app_installer(const std::filesystem::path& file) {
  auto exit_code = platform::run_and_wait(app_installer_call(file));
  if (!exit_code) return std::unexpected(exit_code.error());
  delete_quietly(file);
  return nlohmann::json{{"exit", *exit_code}};
}

std::expected<void, std::string> cancel_download(downloads::DownloadSlot& slot) {
  auto fields = slot.lock();
  if (!fields) return std::unexpected(fields.error());
  if ((*fields)->file) {
    delete_quietly(*(*fields)->file);
    (*fields)->file.reset();
  }
  (*fields)->total = 0;
  (*fields)->received = 0;
  return {};
}

}  // namespace kelmo::fendal
