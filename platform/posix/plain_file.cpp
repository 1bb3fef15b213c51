/*
 * Creates, extends and marks files through system calls, answering a failure as the system's error
 * text. Creating and appending open through one helper, whose owner object closes the descriptor
 * on an early return; on success they close it themselves, so that an error of the close is
 * answered too. Creating empties an existing file, while appending needs one.
 */
#include "platform/plain_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.hpp"

namespace platform {
namespace {

// A descriptor closed however the caller leaves.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a late write error (some file systems report them
  // only here) reaches the caller.
  int close_now() {
    const int result = ::close(fd_);
    // Forgets the number even after a failed close: another thread may already have been given it,
    // and the destructor must not close that one.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::expected<FileDescriptor, std::string> open_file(const std::filesystem::path& path, int flags) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(last_os_error_text());
  // Built in place, since the owner can be neither copied nor moved.
  return std::expected<FileDescriptor, std::string>(std::in_place, fd);
}

}  // namespace

std::expected<void, std::string> create_empty_file(const std::filesystem::path& path) {
  auto file = open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (!file) return std::unexpected(file.error());
  if (file->close_now() != 0) return std::unexpected(last_os_error_text());
  return {};
}

std::expected<void, std::string> append_to_file(const std::filesystem::path& path,
                                                std::string_view bytes) {
  auto file = open_file(path, O_WRONLY | O_APPEND);
  if (!file) return std::unexpected(file.error());
  while (!bytes.empty()) {
    const ssize_t written = ::write(file->get(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(last_os_error_text());
    }
    // A write may take only part of the bytes; the rest goes in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (file->close_now() != 0) return std::unexpected(last_os_error_text());
  return {};
}

std::expected<void, std::string> make_executable(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::unexpected(last_os_error_text());
  // Keeps the other mode bits and adds execution for the owner alone: 0644 becomes 0744.
  if (::chmod(path.c_str(), (info.st_mode & 07777) | S_IXUSR) != 0)
    return std::unexpected(last_os_error_text());
  return {};
}

}  // namespace platform
