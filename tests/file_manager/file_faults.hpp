// Real faults for copies to meet: a volume that fills up, and a file whose
// reads the kernel refuses or whose opening lets something else happen
// first. Both need root (CI runs as root); elsewhere the tests skip and say
// why.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace kelmo::file_manager::testing {

// A tmpfs of `size` mounted at `folder` in a mount namespace of this test
// process alone, so nothing else on the machine sees it.
class SmallVolume {
 public:
  SmallVolume(const std::string& folder, const std::string& size) : folder_(folder) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
      why_not_ = std::string("cannot make a private mount namespace: ") + std::strerror(errno);
    else if (::mount("kelmo-test", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
      why_not_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  ~SmallVolume() {
    if (why_not_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallVolume(const SmallVolume&) = delete;
  SmallVolume& operator=(const SmallVolume&) = delete;

  // Empty when the volume is mounted.
  const std::string& why_not() const { return why_not_; }

 private:
  std::string folder_;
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
      why_not_ = std::string("fanotify is not available: ") + std::strerror(errno);
      return;
    }
    if (::fanotify_mark(fan_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ACCESS_PERM, AT_FDCWD,
                        path.c_str()) != 0) {
      why_not_ = std::string("cannot watch the file: ") + std::strerror(errno);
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
