// Real child processes for the system-monitor tests, ended and reaped when
// the test lets go of them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmo::system_monitor::testing {

class ChildProcess {
 public:
  // Starts `argv[0]` (looked up on PATH) with the rest as arguments.
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }
  // Waits (a few seconds at most) until the child runs `executable`.
  bool wait_for_exec(const std::string& executable) const;
  // Whether the child has ended; reaps it when it has.
  bool ended();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// The id of a process that existed and is gone now.
std::uint32_t id_of_ended_process();

// Polls `done` for a few seconds; answers its last value.
bool eventually(const std::function<bool()>& done);

}  // namespace kelmo::system_monitor::testing
