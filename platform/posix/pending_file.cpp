#include "platform/posix/pending_file.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

namespace platform::posix {
namespace {

std::string random_hidden_name() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char digits[] = "0123456789abcdef";
  std::string name(hidden_name_prefix);
  std::uint64_t bits = generator();
  for (int i = 0; i < 16; ++i, bits >>= 4) name += digits[bits & 15];
  return name;
}

// Volumes that keep no unnamed files answer one of these (EISDIR from a
// kernel that does not know the flag and took it for O_DIRECTORY).
bool unnamed_files_unsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

int name_unnamed(int fd, int folder_fd, const char* name) {
  if (::linkat(fd, "", folder_fd, name, AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  // Older kernels let only privileged callers link a descriptor; the
  // descriptor's entry in /proc is open to anyone.
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc_path.c_str(), folder_fd, name, AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

int name_hidden(int folder_fd, const char* temporary, const char* name) {
  if (::renameat2(folder_fd, temporary, folder_fd, name, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The volume cannot refuse to replace by itself. A hard link can, where
  // the volume has them; else test first, then rename.
  if (::linkat(folder_fd, temporary, folder_fd, name, 0) == 0) {
    ::unlinkat(folder_fd, temporary, 0);
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
  struct stat info {};
  if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (::renameat(folder_fd, temporary, folder_fd, name) == 0) return 0;
  return errno;
}

}  // namespace

std::expected<PendingFile, int> PendingFile::start(int folder_fd, std::string_view name,
                                                   PendingForm preferred) {
  const std::string final_name(name);
  if (preferred == PendingForm::unnamed) {
    const int fd = ::openat(folder_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) return PendingFile(folder_fd, final_name, {}, fd, PendingForm::unnamed);
    if (!unnamed_files_unsupported(errno)) return std::unexpected(errno);
  }
  for (;;) {
    std::string temporary = random_hidden_name();
    const int fd = ::openat(folder_fd, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0)
      return PendingFile(folder_fd, final_name, std::move(temporary), fd, PendingForm::hidden_name);
    if (errno != EEXIST) return std::unexpected(errno);
  }
}

PendingFile::PendingFile(int folder_fd, std::string name, std::string temporary_name, int fd,
                         PendingForm form)
    : folder_fd_(folder_fd),
      name_(std::move(name)),
      temporary_name_(std::move(temporary_name)),
      fd_(fd),
      form_(form) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : folder_fd_(other.folder_fd_),
      name_(std::move(other.name_)),
      temporary_name_(std::move(other.temporary_name_)),
      fd_(std::exchange(other.fd_, -1)),
      form_(other.form_) {
  other.temporary_name_.clear();
}

PendingFile::~PendingFile() { discard(); }

void PendingFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // An unnamed file goes with its last descriptor; a hidden one is removed.
  if (!temporary_name_.empty()) ::unlinkat(folder_fd_, temporary_name_.c_str(), 0);
  temporary_name_.clear();
}

int PendingFile::publish() {
  // A failing close (a full disk on a network volume) means the content
  // may not all be there: the file gets no name then.
  int error = 0;
  if (form_ == PendingForm::unnamed) {
    error = name_unnamed(fd_, folder_fd_, name_.c_str());
    if (::close(std::exchange(fd_, -1)) != 0 && error == 0) {
      error = errno;
      ::unlinkat(folder_fd_, name_.c_str(), 0);
    }
    return error;
  }
  if (::close(std::exchange(fd_, -1)) != 0) error = errno;
  if (error == 0) error = name_hidden(folder_fd_, temporary_name_.c_str(), name_.c_str());
  if (error == 0) temporary_name_.clear();
  discard();
  return error;
}

}  // namespace platform::posix
