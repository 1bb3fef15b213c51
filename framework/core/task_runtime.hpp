// The asynchronous runtime: detached tasks on a few worker threads, and a
// larger pool for the blocking halves of tasks (external programs, web
// calls, installers), so that slow work never holds the workers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace fw {

// Threads that take jobs from one queue; grows up to `max_threads` when all
// are busy. Jobs still queued when it is destroyed are run first.
class ThreadPool {
 public:
  ThreadPool(std::size_t initial_threads, std::size_t max_threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void submit(std::function<void()> job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  std::size_t max_threads_;
  bool stopping_ = false;
};

class TaskRuntime {
 public:
  TaskRuntime();

  // Runs `task` on a worker thread; nobody waits for it.
  void spawn(std::function<void()> task);

  // Runs `job` on the blocking pool; nobody waits for it.
  void spawn_blocking(std::function<void()> job);

  // Runs `job` on the blocking pool and waits for its value.
  template <class F>
  std::invoke_result_t<F> run_blocking(F&& job) {
    using R = std::invoke_result_t<F>;
    auto packaged = std::make_shared<std::packaged_task<R()>>(std::forward<F>(job));
    std::future<R> done = packaged->get_future();
    blocking_.submit([packaged] { (*packaged)(); });
    return done.get();
  }

 private:
  ThreadPool blocking_;
  ThreadPool workers_;
};

}  // namespace fw
