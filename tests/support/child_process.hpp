// Real child processes for the tests, ended and reaped when the test lets go
// of them. A test acts only on processes it started itself.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmo::testing {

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

// An id no process ever has: above the largest the system hands out
// (2^22). Unlike the id of a process that ended, it cannot be handed to
// another process meanwhile.
inline constexpr std::uint32_t no_such_process = 4194305;

// Polls `done` for a few seconds; answers its last value.
bool eventually(const std::function<bool()>& done);

}  // namespace kelmo::testing
