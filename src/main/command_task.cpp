#include "src/main/command_task.hpp"

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "framework/core/app.hpp"

namespace kelmo::shell {

void spawn_command(fw::Invoke&& invoke, fw::CommandResult (*body)(const fw::Invoke&)) {
  fw::App* app = invoke.app;
  app->runtime().spawn(
      [invoke = std::move(invoke), body]() mutable { invoke.resolver.answer(body(invoke)); });
}

void spawn_file_read(fw::Invoke&& invoke, fw::CommandResult (*body)(const fw::Invoke&)) {
  fw::App* app = invoke.app;
  app->runtime().spawn_blocking(
      [invoke = std::move(invoke), body]() mutable { invoke.resolver.answer(body(invoke)); });
}

namespace {

// Changes take numbered turns, so they run in the order the calls arrived
// even though the pool's threads may start them in any order.
class ChangeLane {
 public:
  std::uint64_t take_ticket() {
    std::lock_guard lock(mutex_);
    return next_ticket_++;
  }
  void wait_for_turn(std::uint64_t ticket) {
    std::unique_lock lock(mutex_);
    turn_changed_.wait(lock, [&] { return now_serving_ == ticket; });
  }
  void end_turn() {
    {
      std::lock_guard lock(mutex_);
      ++now_serving_;
    }
    turn_changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t now_serving_ = 0;
};

ChangeLane& change_lane() {
  static ChangeLane lane;
  return lane;
}

}  // namespace

void spawn_file_change(fw::Invoke&& invoke, fw::CommandResult (*body)(const fw::Invoke&)) {
  fw::App* app = invoke.app;
  const std::uint64_t ticket = change_lane().take_ticket();
  app->runtime().spawn_blocking([invoke = std::move(invoke), body, ticket]() mutable {
    change_lane().wait_for_turn(ticket);
    // The turn passes on however the body ends, so one failure never stalls
    // every later change.
    struct EndTurn {
      ~EndTurn() { change_lane().end_turn(); }
    } end_turn;
    fw::CommandResult result = body(invoke);
    invoke.resolver.answer(std::move(result));
  });
}

}  // namespace kelmo::shell
