// Files of a folder copy written out ahead on a few threads. Each copy waits
// unnamed until the folder copy, going one entry at a time in its own
// order, gives it its name: so what stands under a name, and what is left
// after a failure, is exactly what the one-at-a-time copy would have made.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_ops.hpp"
#include "src/file_manager/result.hpp"

namespace kelmo::file_manager {

// One file to copy into a folder (absent when the folder could not be
// opened: `folder_failure` says why).
struct CopyJob {
  std::string source;
  std::shared_ptr<const platform::TargetFolder> folder;
  std::string folder_failure;
  std::string name;
};

class CopyWorkers {
 public:
  CopyWorkers();
  // Drops what waits and what was written but not taken: no name is given.
  ~CopyWorkers();
  CopyWorkers(const CopyWorkers&) = delete;
  CopyWorkers& operator=(const CopyWorkers&) = delete;

  struct Ticket;
  // Hands the job to the workers; nothing when enough are waiting already
  // (the caller then copies it itself when its turn comes).
  std::shared_ptr<Ticket> schedule(CopyJob job);
  // The job's written copy: waits for a worker that has started it, or
  // writes it on this thread when none has.
  Result<platform::PreparedCopy> take(const std::shared_ptr<Ticket>& ticket);

  static Result<platform::PreparedCopy> run(const CopyJob& job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Ticket>> queue_;
  std::size_t waiting_ = 0;  // scheduled and not yet taken
  bool ending_ = false;
  std::vector<std::jthread> threads_;
};

}  // namespace kelmo::file_manager
