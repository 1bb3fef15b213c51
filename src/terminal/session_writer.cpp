#include "src/terminal/session_writer.hpp"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "src/terminal/terminal_sessions.hpp"

namespace kelmo::terminal {

SessionWriter::SessionWriter(platform::PtyWriter writer, platform::PtyStop stop)
    : writer_(std::move(writer)), stop_(std::move(stop)) {
  try {
    thread_ = std::thread(&SessionWriter::run, this);
  } catch (const std::system_error& error) {
    // A thread that cannot be made is a broken invariant of the process.
    std::fprintf(stderr, "[kelmo-terminal] cannot start a writer thread: %s\n", error.what());
    std::abort();
  }
}

SessionWriter::~SessionWriter() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  stop_.give();
  queued_.notify_all();
  thread_.join();
}

void SessionWriter::write(std::string bytes, Done done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(bytes), std::move(done)});
  }
  queued_.notify_all();
}

void SessionWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return ending_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (ending_) {
      lock.unlock();
      job.done(fw::fail(std::string(no_such_terminal_text)));
      lock.lock();
      continue;
    }
    lock.unlock();
    auto written = writer_.write_all(job.bytes);
    if (written) written = writer_.flush();
    lock.lock();
    // A write the session's end cut short failed because the terminal went.
    const bool cut_by_end = !written && ending_;
    lock.unlock();
    if (cut_by_end)
      job.done(fw::fail(std::string(no_such_terminal_text)));
    else if (!written)
      job.done(fw::fail(written.error()));
    else
      job.done(nullptr);
    lock.lock();
  }
}

}  // namespace kelmo::terminal
