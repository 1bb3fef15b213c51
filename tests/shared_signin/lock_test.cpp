#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

#include "shared-signin/src/lock.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace kelmo::shared_signin;
using namespace std::chrono_literals;
using kelmo::testing::ChildOptions;
using kelmo::testing::ChildProcess;
using kelmo::testing::TempFolder;
using Clock = std::chrono::steady_clock;

ChildProcess lock_child(std::vector<std::string> args) {
  args.insert(args.begin(), KELMO_LOCK_CHILD);
  ChildOptions options;
  options.capture_stdout = true;
  return ChildProcess(std::move(args), options);
}

void age_file(const std::filesystem::path& path, std::chrono::seconds by) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - by);
}

TEST(DeviceLock, creates_the_folder_and_writes_the_process_id) {
  TempFolder dir;
  const auto folder = dir / "nested" / "signin";
  auto lock = acquire_device_lock(folder, 3000ms);
  ASSERT_TRUE(lock);
  EXPECT_TRUE(lock->held());
  EXPECT_EQ(lock->path(), folder / "device.lock");
  EXPECT_EQ(kelmo::testing::read_file(folder / "device.lock"), std::to_string(::getpid()));
}

TEST(DeviceLock, release_deletes_the_file_once_and_the_guard_releases_on_destruction) {
  TempFolder dir;
  {
    auto lock = acquire_device_lock(dir.path(), 3000ms);
    ASSERT_TRUE(lock);
    release_device_lock(*lock);
    EXPECT_FALSE(lock->held());
    EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
    // A file someone else made since is not ours to delete on a second release.
    kelmo::testing::write_file(dir / "device.lock", "other");
    release_device_lock(*lock);
    EXPECT_TRUE(std::filesystem::exists(dir / "device.lock"));
    std::filesystem::remove(dir / "device.lock");
  }
  {
    auto lock = acquire_device_lock(dir.path(), 3000ms);
    ASSERT_TRUE(lock);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
}

TEST(DeviceLock, second_acquisition_in_the_same_process_waits_and_times_out) {
  TempFolder dir;
  auto first = acquire_device_lock(dir.path(), 3000ms);
  ASSERT_TRUE(first);
  const auto start = Clock::now();
  auto second = acquire_device_lock(dir.path(), 200ms);
  const auto waited = Clock::now() - start;
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().kind, LockFailure::Kind::timed_out);
  EXPECT_GE(waited, 200ms);
  EXPECT_LT(waited, 2000ms);
}

TEST(DeviceLock, stale_file_is_taken_over_at_once) {
  TempFolder dir;
  kelmo::testing::write_file(dir / "device.lock", "99999");
  age_file(dir / "device.lock", 25s);
  const auto start = Clock::now();
  auto lock = acquire_device_lock(dir.path(), 3000ms);
  ASSERT_TRUE(lock);
  EXPECT_LT(Clock::now() - start, 2000ms);
  EXPECT_EQ(kelmo::testing::read_file(dir / "device.lock"), std::to_string(::getpid()));
}

TEST(DeviceLock, file_from_the_future_is_never_stale) {
  TempFolder dir;
  kelmo::testing::write_file(dir / "device.lock", "1");
  std::filesystem::last_write_time(dir / "device.lock",
                                   std::filesystem::file_time_type::clock::now() + 3600s);
  auto lock = acquire_device_lock(dir.path(), 150ms);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockFailure::Kind::timed_out);
}

TEST(DeviceLock, folder_that_cannot_be_created_is_an_io_failure) {
  TempFolder dir;
  kelmo::testing::write_file(dir / "file", "x");
  auto lock = acquire_device_lock(dir / "file" / "sub", 3000ms);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockFailure::Kind::io);
  EXPECT_FALSE(lock.error().text.empty());
}

TEST(DeviceLockAcrossProcesses, live_holder_makes_a_three_second_wait_time_out) {
  TempFolder dir;
  auto holder = lock_child({"hold", dir.path().string(), "6000"});
  ASSERT_EQ(holder.read_line(), "held");
  age_file(dir / "device.lock", 5s);  // young: not stale
  const auto start = Clock::now();
  auto lock = acquire_device_lock(dir.path(), device_lock_wait);
  const auto waited = Clock::now() - start;
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockFailure::Kind::timed_out);
  EXPECT_GE(waited, 3s);
  EXPECT_LT(waited, 4500ms);
  EXPECT_TRUE(std::filesystem::exists(dir / "device.lock"));
}

TEST(DeviceLockAcrossProcesses, waiter_gets_the_lock_once_the_holder_releases) {
  TempFolder dir;
  auto holder = lock_child({"hold", dir.path().string(), "400"});
  ASSERT_EQ(holder.read_line(), "held");
  auto lock = acquire_device_lock(dir.path(), device_lock_wait);
  EXPECT_TRUE(lock);
  EXPECT_EQ(holder.wait(), 0);
}

TEST(DeviceLockAcrossProcesses, lock_left_by_a_dead_process_is_taken_once_stale) {
  TempFolder dir;
  auto dead = lock_child({"abandon", dir.path().string()});
  ASSERT_EQ(dead.read_line(), "held");
  EXPECT_EQ(dead.wait(), 0);
  ASSERT_TRUE(std::filesystem::exists(dir / "device.lock"));

  auto early = acquire_device_lock(dir.path(), 100ms);
  EXPECT_FALSE(early);  // younger than 20 s: still counts as held
  age_file(dir / "device.lock", 21s);
  auto late = acquire_device_lock(dir.path(), 100ms);
  EXPECT_TRUE(late);
}

TEST(DeviceLockAcrossProcesses, other_process_sees_busy_while_we_hold_it) {
  TempFolder dir;
  auto lock = acquire_device_lock(dir.path(), 3000ms);
  ASSERT_TRUE(lock);
  auto other = lock_child({"try", dir.path().string(), "200"});
  EXPECT_EQ(other.read_line(), "busy");
  EXPECT_EQ(other.wait(), 1);
}

TEST(DeviceLockAcrossProcesses, racing_writers_never_overlap) {
  TempFolder dir;
  constexpr int rounds = 30;
  std::vector<ChildProcess> racers;
  for (int i = 0; i < 3; ++i) {
    racers.push_back(lock_child({"count", dir.path().string(), std::to_string(rounds)}));
  }
  for (auto& racer : racers) EXPECT_EQ(racer.wait(), 0);
  // An unguarded read-add-write would lose increments.
  EXPECT_EQ(kelmo::testing::read_file(dir / "counter"), std::to_string(3 * rounds));
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
}

}  // namespace
