#include "platform/file_ops.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os_error.hpp"
#include "platform/path_argument.hpp"
#include "platform/posix/pending_file.hpp"

namespace platform {
namespace {

// A file descriptor closed however the operation ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now so that a failing close (a full disk on a network volume)
  // is seen; answers the error number or 0.
  int close_now() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Files this large are read ahead further and copied as described at
// copy_whole; for small ones that would only cost system calls.
constexpr off_t big_file_size = 1 << 20;

std::unexpected<std::string> os_failure() { return std::unexpected(last_os_error_text()); }

std::expected<void, std::string> check_paths(const std::string& a, const std::string& b = {}) {
  if (holds_nul(a) || holds_nul(b)) return std::unexpected(std::string(nul_in_path_text));
  return {};
}

// Opens a file for reading without blocking on a pipe and refuses folders,
// which POSIX would otherwise open.
std::expected<int, std::string> open_for_reading(const std::string& path) {
  if (auto ok = check_paths(path); !ok) return std::unexpected(ok.error());
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return os_failure();
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    return std::unexpected(os_error_text(error));
  }
  return fd;
}

// Copies everything from `in` to `out`: in the kernel where it can, else
// through a buffer (older kernels, volumes that cannot copy in place).
// Answers the number of bytes copied.
std::expected<off_t, std::string> copy_content(int in, int out) {
  off_t total = 0;
  bool in_kernel = true;
  while (in_kernel) {
    const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (copied == 0) return total;
    if (copied > 0) {
      total += copied;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
        errno != EPERM)
      return os_failure();
    in_kernel = false;
  }
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got == 0) return total;
    if (got < 0) {
      if (errno == EINTR) continue;
      return os_failure();
    }
    for (ssize_t written = 0; written < got;) {
      const ssize_t put =
          ::write(out, buffer.data() + written, static_cast<std::size_t>(got - written));
      if (put < 0) {
        if (errno == EINTR) continue;
        return os_failure();
      }
      written += put;
    }
    total += got;
  }
}

// Copies `in` whole into the empty `out`. A big file shares its blocks
// where the volume can (nothing is copied at all); else its room is taken
// in one go before its data arrives, so the volume lays it out at once
// instead of block by block (a seventh quicker for 1 GiB on ext4), without
// changing the file's size. The room is only a hint: where the volume
// cannot take it, or is too full, the copy goes on and meets what it meets.
std::expected<void, std::string> copy_whole(int in, int out, off_t size) {
  const bool big = size >= big_file_size;
  if (big && ioctl(out, FICLONE, in) == 0) return {};
  const bool reserved = big && fallocate(out, FALLOC_FL_KEEP_SIZE, 0, size) == 0;
  auto copied = copy_content(in, out);
  if (!copied) return std::unexpected(copied.error());
  // A source that shrank while it was copied leaves no reserved room
  // behind the copy's end.
  if (reserved && *copied < size && ftruncate(out, *copied) != 0) return os_failure();
  return {};
}

}  // namespace

std::expected<TargetFolder, std::string> TargetFolder::open(const std::string& path) {
  if (auto ok = check_paths(path); !ok) return std::unexpected(ok.error());
  const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return os_failure();
  return TargetFolder(fd);
}

TargetFolder::TargetFolder(TargetFolder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TargetFolder::~TargetFolder() {
  if (fd_ >= 0) ::close(fd_);
}

struct PreparedCopy::Pending {
  posix::PendingFile file;
};

PreparedCopy::PreparedCopy(std::unique_ptr<Pending> pending) : pending_(std::move(pending)) {}
PreparedCopy::PreparedCopy(PreparedCopy&&) noexcept = default;
PreparedCopy::~PreparedCopy() = default;

std::expected<void, std::string> PreparedCopy::publish() {
  const int error = pending_->file.publish();
  pending_.reset();
  if (error != 0) return std::unexpected(os_error_text(error));
  return {};
}

namespace {

// A source opened for copying: a regular file, with its facts.
struct SourceFile {
  Descriptor fd;
  struct stat info;
};

std::expected<SourceFile, std::string> open_source(const std::string& source) {
  Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!in.valid()) return os_failure();
  struct stat info {};
  if (fstat(in.get(), &info) != 0) return os_failure();
  if (S_ISDIR(info.st_mode)) return std::unexpected(os_error_text(EISDIR));
  if (!S_ISREG(info.st_mode)) return std::unexpected(std::string(special_file_text));
  // A regular file never blocks, so O_NONBLOCK changes nothing from here on.
  if (info.st_size >= big_file_size) posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  return SourceFile{std::move(in), info};
}

// The copy waits unnamed until it is whole, with its permissions and
// last-write time already set.
std::expected<PreparedCopy, std::string> write_copy(const SourceFile& source,
                                                    const TargetFolder& folder,
                                                    const std::string& name) {
  if (name.empty()) return std::unexpected(os_error_text(EISDIR));
  auto out = posix::PendingFile::start(folder.handle(), name);
  if (!out) return std::unexpected(os_error_text(out.error()));
  if (auto copied = copy_whole(source.fd.get(), out->fd(), source.info.st_size); !copied)
    return std::unexpected(copied.error());
  if (fchmod(out->fd(), source.info.st_mode & 07777 & ~(S_ISUID | S_ISGID)) != 0)
    return os_failure();
  const struct timespec times[2] = {{0, UTIME_NOW}, source.info.st_mtim};
  if (futimens(out->fd(), times) != 0) return os_failure();
  return PreparedCopy(std::make_unique<PreparedCopy::Pending>(std::move(*out)));
}

}  // namespace

std::expected<PreparedCopy, std::string> prepare_copy(const std::string& source,
                                                      const TargetFolder& folder,
                                                      const std::string& name) {
  if (auto ok = check_paths(source, name); !ok) return std::unexpected(ok.error());
  auto in = open_source(source);
  if (!in) return std::unexpected(in.error());
  return write_copy(*in, folder, name);
}

std::expected<void, std::string> copy_file(const std::string& source, const std::string& target) {
  if (auto ok = check_paths(source, target); !ok) return ok;
  // Examined before it is opened: opening a pipe or device can block or
  // set the device going.
  struct stat first_look {};
  if (::stat(source.c_str(), &first_look) == 0 && !S_ISREG(first_look.st_mode) &&
      !S_ISDIR(first_look.st_mode))
    return std::unexpected(std::string(special_file_text));
  auto in = open_source(source);
  if (!in) return std::unexpected(in.error());
  const std::size_t slash = target.rfind('/');
  const std::string folder_path = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : target.substr(0, slash);
  auto folder = TargetFolder::open(folder_path);
  if (!folder) return std::unexpected(folder.error());
  auto prepared =
      write_copy(*in, *folder, slash == std::string::npos ? target : target.substr(slash + 1));
  if (!prepared) return std::unexpected(prepared.error());
  return prepared->publish();
}

std::expected<void, std::string> create_folders(const std::string& path) {
  if (auto ok = check_paths(path); !ok) return ok;
  if (path.empty()) return std::unexpected(os_error_text(ENOENT));
  if (::mkdir(path.c_str(), 0777) == 0) return {};
  if (errno == EEXIST) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    return std::unexpected(os_error_text(EEXIST));
  }
  if (errno != ENOENT) return os_failure();
  // A missing folder above: create the parents first, then this one.
  std::string_view text = path;
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  const std::size_t slash = text.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return std::unexpected(os_error_text(ENOENT));
  if (auto parents = create_folders(std::string(text.substr(0, slash))); !parents) return parents;
  if (::mkdir(path.c_str(), 0777) == 0) return {};
  if (errno == EEXIST) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
  }
  return os_failure();
}

std::expected<void, std::string> create_new_file(const std::string& path) {
  if (auto ok = check_paths(path); !ok) return ok;
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!file.valid()) return os_failure();
  if (const int error = file.close_now(); error != 0) return std::unexpected(os_error_text(error));
  return {};
}

std::expected<void, std::string> rename_no_replace(const std::string& source,
                                                   const std::string& target) {
  if (auto ok = check_paths(source, target); !ok) return ok;
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return {};
  if (errno != EINVAL && errno != ENOSYS) return os_failure();
  // The volume cannot refuse to replace by itself: test first, then rename.
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) return std::unexpected(os_error_text(EEXIST));
  if (::rename(source.c_str(), target.c_str()) != 0) return os_failure();
  return {};
}

std::expected<std::string, std::string> read_once(const std::string& path, std::size_t count) {
  auto fd = open_for_reading(path);
  if (!fd) return std::unexpected(fd.error());
  Descriptor file(*fd);
  std::string bytes(count, '\0');
  ssize_t got = 0;
  do {
    got = ::read(file.get(), bytes.data(), count);
  } while (got < 0 && errno == EINTR);
  // A pipe with nothing in it has simply delivered nothing.
  if (got < 0 && errno == EAGAIN) got = 0;
  if (got < 0) return os_failure();
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

std::expected<std::string, std::string> read_up_to(const std::string& path, std::size_t limit) {
  auto fd = open_for_reading(path);
  if (!fd) return std::unexpected(fd.error());
  Descriptor file(*fd);
  std::string bytes;
  struct stat info {};
  if (fstat(file.get(), &info) == 0 && info.st_size > 0)
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), limit));
  char buffer[1 << 16];
  while (bytes.size() < limit) {
    const ssize_t got = ::read(file.get(), buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;
      return os_failure();
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace platform
