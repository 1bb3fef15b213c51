// A session's input, written on a thread of its own in the order the page
// sent it, as a terminal keeps typed keys in order (a Ctrl+C typed after a
// paste goes after it). A program that does not read its input holds up
// only the writes to its own terminal: never the event loop, nor another
// session or window.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "framework/core/result.hpp"
#include "platform/pty.hpp"

namespace kelmo::terminal {

class SessionWriter {
 public:
  // Called on the writer's thread once a write is done: null, or its error.
  using Done = std::function<void(fw::CommandResult)>;

  SessionWriter(platform::PtyWriter writer, platform::PtyStop stop);
  // Gives the terminal's stop, which ends a write under way, answers every
  // write not done with "no such terminal", and waits for the thread.
  ~SessionWriter();
  SessionWriter(const SessionWriter&) = delete;
  SessionWriter& operator=(const SessionWriter&) = delete;

  // Queues `bytes` after the writes queued before.
  void write(std::string bytes, Done done);

 private:
  struct Job {
    std::string bytes;
    Done done;
  };
  void run();

  platform::PtyWriter writer_;
  platform::PtyStop stop_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<Job> jobs_;
  bool ending_ = false;
  // Last, so that the thread starts once the members it uses exist.
  std::thread thread_;
};

}  // namespace kelmo::terminal
