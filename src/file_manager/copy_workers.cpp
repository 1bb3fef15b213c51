#include "src/file_manager/copy_workers.hpp"

#include <algorithm>
#include <system_error>

#include "src/file_manager/parallel.hpp"

namespace kelmo::file_manager {
namespace {

// Small files are mostly waiting on the system. Two writers beside the
// thread that names the copies keep it busy; more only queue up on the
// target folder's lock and the file system's journal (measured: four
// writers in one folder are slower than one). The written copies waiting
// for their names each hold a descriptor, so only so many wait.
constexpr std::size_t most_threads = 2;
constexpr std::size_t most_waiting = 128;

}  // namespace

struct CopyWorkers::Ticket {
  enum class State { queued, running, done } state = State::queued;
  CopyJob job;
  std::optional<Result<platform::PreparedCopy>> result;
};

CopyWorkers::CopyWorkers() {
  const std::size_t threads = std::min(most_threads, worker_threads() - 1);
  for (std::size_t t = 0; t < threads; ++t) {
    try {
      threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;  // fewer workers, or none: the copy writes its files itself
    }
  }
}

CopyWorkers::~CopyWorkers() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  threads_.clear();  // joins; copies still running end and are dropped
}

Result<platform::PreparedCopy> CopyWorkers::run(const CopyJob& job) {
  if (!job.folder) return std::unexpected(job.folder_failure);
  return platform::prepare_copy(job.source, *job.folder, job.name);
}

std::shared_ptr<CopyWorkers::Ticket> CopyWorkers::schedule(CopyJob job) {
  std::lock_guard lock(mutex_);
  if (threads_.empty() || waiting_ >= most_waiting) return nullptr;
  auto ticket = std::make_shared<Ticket>();
  ticket->job = std::move(job);
  queue_.push_back(ticket);
  ++waiting_;
  changed_.notify_one();
  return ticket;
}

Result<platform::PreparedCopy> CopyWorkers::take(const std::shared_ptr<Ticket>& ticket) {
  std::unique_lock lock(mutex_);
  --waiting_;
  if (ticket->state == Ticket::State::queued) {
    ticket->state = Ticket::State::running;  // a worker that meets it skips it
    lock.unlock();
    return run(ticket->job);
  }
  changed_.wait(lock, [&] { return ticket->state == Ticket::State::done; });
  return std::move(*ticket->result);
}

void CopyWorkers::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return ending_ || !queue_.empty(); });
    if (ending_) return;
    std::shared_ptr<Ticket> ticket = std::move(queue_.front());
    queue_.pop_front();
    if (ticket->state != Ticket::State::queued) continue;
    ticket->state = Ticket::State::running;
    lock.unlock();
    auto result = run(ticket->job);
    lock.lock();
    ticket->result.emplace(std::move(result));
    ticket->state = Ticket::State::done;
    changed_.notify_all();
  }
}

}  // namespace kelmo::file_manager
