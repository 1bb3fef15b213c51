/*
 * Makes a folder that belongs to the current user and is closed to others, accepting an existing
 * one only after checking it.
 */
#include "platform/private_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/os_error.hpp"

namespace platform {

std::expected<void, std::string> create_private_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) return std::unexpected(os_error_text(error.value()));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return std::unexpected(last_os_error_text());

  struct stat info {};
  // lstat does not follow links, so a symbolic link under this name ends in ENOTDIR, even one to a
  // folder.
  if (::lstat(folder.c_str(), &info) != 0) return std::unexpected(last_os_error_text());
  if (!S_ISDIR(info.st_mode)) return std::unexpected(os_error_text(ENOTDIR));
  if (info.st_uid != ::geteuid()) return std::unexpected(std::string(folder_of_another_user_text));
  // An existing folder of mode 0755 has bits for others (055) and is narrowed to 0700.
  if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
    return std::unexpected(last_os_error_text());
  return {};
}

}  // namespace platform
