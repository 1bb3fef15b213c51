// Real faults for file changes to meet: volumes that fill up or are
// read-only, immutable items, permissions that hold even for root, and a
// file whose reads the kernel refuses or whose opening lets something else
// happen first. Most need root (CI runs as root); elsewhere each says why
// it cannot run, for the test to skip with.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace kelmo::file_manager::testing {

inline std::string failure_of(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// A mount that this test process alone sees (it is moved into a mount
// namespace of its own first), undone at the end of the scope.
class PrivateMount {
 public:
  ~PrivateMount() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;

  // Empty when the mount is there.
  const std::string& why_not() const { return why_not_; }

 protected:
  explicit PrivateMount(std::string folder) : folder_(std::move(folder)) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
      why_not_ = failure_of("cannot make a private mount namespace");
  }
  const char* folder() const { return folder_.c_str(); }
  // Records the outcome of a mount call at the folder.
  void mounted(bool done, const std::string& what) {
    if (done)
      mounted_ = true;
    else if (why_not_.empty())
      why_not_ = failure_of("cannot " + what);
  }

  std::string why_not_;

 private:
  std::string folder_;
  bool mounted_ = false;
};

// A tmpfs with `options` ("size=1m", "size=1m,nr_inodes=16") at `folder`.
class SmallVolume : public PrivateMount {
 public:
  SmallVolume(const std::string& folder, const std::string& options) : PrivateMount(folder) {
    if (why_not_.empty())
      mounted(::mount("kelmo-test", this->folder(), "tmpfs", 0, options.c_str()) == 0,
              "mount a tmpfs");
  }
};

// `source` shown again at `folder` (a bind mount), read-only if asked.
class FolderView : public PrivateMount {
 public:
  enum class Access { read_write, read_only };
  FolderView(const std::string& source, const std::string& folder, Access access)
      : PrivateMount(folder) {
    if (!why_not_.empty()) return;
    mounted(::mount(source.c_str(), this->folder(), nullptr, MS_BIND, nullptr) == 0,
            "bind-mount a folder");
    if (why_not_.empty() && access == Access::read_only)
      mounted(
          ::mount(nullptr, this->folder(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0,
          "make a bind mount read-only");
  }
};

// Marks a file or folder immutable (chattr +i: it can be neither changed,
// renamed nor removed, and a folder takes no new entries) until the end of
// the scope.
class ImmutableMark {
 public:
  explicit ImmutableMark(std::string path) : path_(std::move(path)) {
    if (!set(true)) why_not_ = failure_of("cannot mark an item immutable");
  }
  ~ImmutableMark() {
    if (why_not_.empty()) set(false);
  }
  ImmutableMark(const ImmutableMark&) = delete;
  ImmutableMark& operator=(const ImmutableMark&) = delete;

  const std::string& why_not() const { return why_not_; }

 private:
  bool set(bool on) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
  }

  std::string path_;
  std::string why_not_;
};

// Until the end of the scope, this thread and the threads it starts lose
// the powers that let root read, write and change any item (the effective
// CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER), so that permission
// bits hold for them as for anyone. Without root there is nothing to lose.
class PermissionsHold {
 public:
  PermissionsHold() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) {
      why_not_ = failure_of("cannot read this thread's capabilities");
      return;
    }
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      lowered[power / 32].effective &= ~(1u << (power % 32));
    if (::syscall(SYS_capset, &header_, lowered) != 0)
      why_not_ = failure_of("cannot lower this thread's capabilities");
  }
  ~PermissionsHold() {
    if (why_not_.empty()) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

  const std::string& why_not() const { return why_not_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  std::string why_not_;
};

// Counts the openings of one item (inotify), to tell that nothing opened it.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || ::inotify_add_watch(fd_, path.c_str(), IN_OPEN) < 0)
      why_not_ = failure_of("cannot watch " + path);
  }
  ~OpenWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  const std::string& why_not() const { return why_not_; }
  // The openings since the last call.
  int openings() const {
    alignas(inotify_event) char buffer[4096];
    int count = 0;
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_OPEN) ++count;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count;
  }

 private:
  int fd_;
  std::string why_not_;
};

// Holds every open and read of one file until a listener thread has judged
// it (fanotify permission events): before an open is let through,
// `before_open` runs; after `reads_allowed` reads, every read is refused
// with EPERM, a read error in the middle of a copy.
class FileAccessGate {
 public:
  FileAccessGate(const std::string& path, int reads_allowed, std::function<void()> before_open = {})
      : reads_left_(reads_allowed), before_open_(std::move(before_open)) {
    fan_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
    if (fan_ < 0) {
      why_not_ = failure_of("fanotify is not available");
      return;
    }
    if (::fanotify_mark(fan_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ACCESS_PERM, AT_FDCWD,
                        path.c_str()) != 0) {
      why_not_ = failure_of("cannot watch the file");
      return;
    }
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    listener_ = std::thread([this] { listen(); });
  }
  ~FileAccessGate() {
    if (listener_.joinable()) {
      const std::uint64_t one = 1;
      (void)!::write(stop_, &one, sizeof one);
      listener_.join();
    }
    // Closing the group lets through any access still waiting.
    if (fan_ >= 0) ::close(fan_);
    if (stop_ >= 0) ::close(stop_);
  }
  FileAccessGate(const FileAccessGate&) = delete;
  FileAccessGate& operator=(const FileAccessGate&) = delete;

  const std::string& why_not() const { return why_not_; }
  int refused() const { return refused_; }

 private:
  void listen() {
    alignas(fanotify_event_metadata) char buffer[4096];
    for (;;) {
      pollfd ready[2] = {{fan_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (::poll(ready, 2, -1) < 0) continue;
      if (ready[1].revents) return;
      const ssize_t got = ::read(fan_, buffer, sizeof buffer);
      if (got <= 0) continue;
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
        std::uint32_t verdict = FAN_ALLOW;
        if ((event->mask & FAN_OPEN_PERM) && before_open_) before_open_();
        if ((event->mask & FAN_ACCESS_PERM) && reads_left_-- <= 0) {
          verdict = FAN_DENY;
          ++refused_;
        }
        const fanotify_response response{event->fd, verdict};
        (void)!::write(fan_, &response, sizeof response);
        ::close(event->fd);
      }
    }
  }

  int fan_ = -1;
  int stop_ = -1;
  int reads_left_;
  std::atomic<int> refused_ = 0;
  std::function<void()> before_open_;
  std::string why_not_;
  std::thread listener_;
};

}  // namespace kelmo::file_manager::testing
