// File commands run off the event-loop thread: the windows stay responsive
// during a long copy, reads run side by side, and changes run one at a time
// in the order the page sent them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/core/app.hpp"
#include "framework/headless/backend.hpp"
#include "src/main/command_task.hpp"
#include "tests/support/eventually.hpp"

namespace kelmo::shell {
namespace {

std::mutex order_mutex;
std::vector<int> order;
std::atomic<int> running{0};
std::atomic<int> most_at_once{0};

fw::CommandResult record(const fw::Invoke& invoke) {
  const int now = ++running;
  int seen = most_at_once;
  while (now > seen && !most_at_once.compare_exchange_weak(seen, now)) {
  }
  // The first call takes longest, so a lane that did not keep turns would
  // let the later ones finish first.
  const int n = invoke.args["n"].get<int>();
  std::this_thread::sleep_for(std::chrono::milliseconds(n == 0 ? 150 : 10));
  {
    std::lock_guard lock(order_mutex);
    order.push_back(n);
  }
  --running;
  return n;
}

class FileCommandTasks : public ::testing::Test {
 protected:
  FileCommandTasks() {
    auto owned = std::make_unique<fw::HeadlessBackend>();
    backend = owned.get();
    app = std::make_unique<fw::App>(fw::AppDescription{}, std::move(owned));
    order.clear();
    running = 0;
    most_at_once = 0;
  }

  // Sends `count` calls through `spawn`, answering into `answers`; the
  // dispatcher's side returns at once.
  void send(int count, void (*spawn)(fw::Invoke&&, fw::CommandResult (*)(const fw::Invoke&))) {
    for (int n = 0; n < count; ++n) {
      fw::Invoke invoke;
      invoke.app = app.get();
      invoke.command = "fm_copy";
      invoke.args = {{"n", n}};
      invoke.resolver = fw::Resolver([this](fw::CommandResult) { ++answered; });
      spawn(std::move(invoke), record);
    }
    EXPECT_LT(answered, count) << "the calls were answered before the loop got control back";
    EXPECT_TRUE(kelmo::testing::eventually([&] { return answered == count; }));
    EXPECT_EQ(answered, count);
  }

  fw::HeadlessBackend* backend = nullptr;
  std::unique_ptr<fw::App> app;
  std::atomic<int> answered{0};
};

TEST_F(FileCommandTasks, changes_run_one_at_a_time_in_the_order_they_came) {
  send(5, spawn_file_change);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(most_at_once, 1);
}

TEST_F(FileCommandTasks, reads_run_side_by_side) {
  send(4, spawn_file_read);
  EXPECT_GT(most_at_once, 1);
}

}  // namespace
}  // namespace kelmo::shell
