/*
 * Runs submitted jobs on threads that share one queue, an idle count and a stop flag under one
 * mutex. Of the two pools, the blocking one starts empty and grows to 64 threads, while the
 * workers start at full size.
 */
#include "framework/core/task_runtime.hpp"

#include <algorithm>

namespace fw {

ThreadPool::ThreadPool(std::size_t initial_threads, std::size_t max_threads)
    : max_threads_(std::max<std::size_t>(1, max_threads)) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < std::min(initial_threads, max_threads_); ++i)
    threads_.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined without the lock, which the threads need to see stopping_ and drain the queue.
  for (std::thread& thread : threads_) thread.join();
}

void ThreadPool::submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // Compared with the queue length, not zero: one idle thread and two queued jobs still start
    // another thread.
    if (idle_ < jobs_.size() && threads_.size() < max_threads_)
      threads_.emplace_back([this] { work(); });
  }
  wake_.notify_one();
}

void ThreadPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) return;  // stopping, and nothing left to run
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Released while the job runs, so that other threads can take jobs and the job itself can
    // submit more.
    lock.unlock();
    job();
    lock.lock();
  }
}

// hardware_concurrency may answer 0, which the clamp raises to 2; 16 becomes 8.
TaskRuntime::TaskRuntime()
    : blocking_(0, 64),
      workers_(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8),
               std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8)) {}

void TaskRuntime::spawn(std::function<void()> task) { workers_.submit(std::move(task)); }

void TaskRuntime::spawn_blocking(std::function<void()> job) { blocking_.submit(std::move(job)); }

}  // namespace fw
