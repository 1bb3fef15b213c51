// The device lock: the one lock between the platform's desktop apps of a
// user. Whoever changes the shared record holds it for the whole
// read-change-write, web calls included. It is a plain file created
// exclusively in the sign-in folder, so it also excludes threads of one
// process from each other.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace kelmo::shared_signin {

inline constexpr std::string_view device_lock_name = "device.lock";
// A lock file older than this was left by a holder that died.
inline constexpr std::chrono::seconds device_lock_stale_after{20};
inline constexpr std::chrono::milliseconds device_lock_retry_pause{40};
inline constexpr std::chrono::seconds device_lock_wait{3};

// Holds the lock file until released or destroyed, so that every path of a
// holder gives it back.
class DeviceLock {
 public:
  explicit DeviceLock(std::filesystem::path path) : path_(std::move(path)), held_(true) {}
  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock() { release(); }

  // Deletes the lock file (a failure is ignored); a second call does nothing.
  void release();

  const std::filesystem::path& path() const { return path_; }
  bool held() const { return held_; }

 private:
  std::filesystem::path path_;
  bool held_ = false;
};

struct LockFailure {
  enum class Kind { timed_out, io };
  Kind kind;
  std::string text;
};

// Creates the folder, then tries to create "device.lock" exclusively with the
// process id inside. A stale file is deleted and creation tried again at
// once; a live one is retried every 40 ms until `wait` has passed.
std::expected<DeviceLock, LockFailure> acquire_device_lock(const std::filesystem::path& dir,
                                                           std::chrono::milliseconds wait);

void release_device_lock(DeviceLock& lock);

}  // namespace kelmo::shared_signin
