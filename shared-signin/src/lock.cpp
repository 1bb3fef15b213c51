/*
 * Uses the existence of one file as a lock between processes and threads. Acquiring loops over
 * exclusive creation, a check for a stale file and a pause, until the file is created, an error
 * occurs or the wait is over. The DeviceLock it returns carries the duty to delete the file, and a
 * move hands that duty on, so that one object at a time has it.
 */
#include "shared-signin/src/lock.hpp"

#include <cerrno>
#include <cstdio>
#include <thread>

#include "platform/os_error.hpp"
#include "platform/process_id.hpp"

namespace kelmo::shared_signin {
namespace {

// Kept apart because an existing file is worth waiting for, while any other failure ends the
// attempt at once.
enum class CreateOutcome { created, exists, failed };

// Exclusive creation ("x" mode fails when the file exists, on every system).
CreateOutcome create_lock_file(const std::filesystem::path& path, std::string& error_text) {
  std::FILE* file = std::fopen(path.c_str(), "wx");
  if (file == nullptr) {
    const int error_number = errno;
    if (error_number == EEXIST) return CreateOutcome::exists;
    error_text = platform::os_error_text(error_number);
    return CreateOutcome::failed;
  }
  // Nobody reads the id back; it is there for a person looking at the file.
  std::fprintf(file, "%lu", platform::current_process_id());
  std::fclose(file);
  return CreateOutcome::created;
}

// Strictly older than the limit; a time in the future, or one that cannot be
// read, never counts as stale.
bool is_stale(const std::filesystem::path& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return false;
  return std::filesystem::file_time_type::clock::now() - written > device_lock_stale_after;
}

}  // namespace

DeviceLock::DeviceLock(DeviceLock&& other) noexcept
    : path_(std::move(other.path_)), held_(other.held_) {
  // Otherwise the destructor of the emptied object would still count as holder and try to delete a
  // file.
  other.held_ = false;
}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    // Gives back the lock held so far before its path is overwritten; the self-check above keeps
    // an assignment to itself from dropping the lock.
    release();
    path_ = std::move(other.path_);
    held_ = other.held_;
    other.held_ = false;
  }
  return *this;
}

void DeviceLock::release() {
  if (!held_) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  held_ = false;
}

std::expected<DeviceLock, LockFailure> acquire_device_lock(const std::filesystem::path& dir,
                                                           std::chrono::milliseconds wait) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    return std::unexpected(LockFailure{LockFailure::Kind::io, error.message()});
  }
  const auto path = dir / device_lock_name;
  // The wait runs on the steady clock, so a change of the system time neither stretches nor
  // shortens it.
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    std::string error_text;
    switch (create_lock_file(path, error_text)) {
      case CreateOutcome::created:
        return DeviceLock(path);
      case CreateOutcome::failed:
        return std::unexpected(LockFailure{LockFailure::Kind::io, std::move(error_text)});
      case CreateOutcome::exists:
        break;
    }
    if (is_stale(path)) {
      std::error_code remove_error;
      // False without an error means that the file was already gone, which also allows a new try
      // at once. Only a real error goes on to the time check and the pause.
      if (std::filesystem::remove(path, remove_error) || !remove_error) continue;
    }
    // Checked after an attempt, so a wait of 0 still tries once. The pause is not shortened: a
    // wait of 100 ms gives up at about 120 ms.
    if (std::chrono::steady_clock::now() - start >= wait) {
      return std::unexpected(LockFailure{LockFailure::Kind::timed_out, "device lock timed out"});
    }
    std::this_thread::sleep_for(device_lock_retry_pause);
  }
}

void release_device_lock(DeviceLock& lock) { lock.release(); }

}  // namespace kelmo::shared_signin
