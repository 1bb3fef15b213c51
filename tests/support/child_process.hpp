// Real child processes for the tests: started with the test's own
// environment plus overrides, optionally fed on standard input and read on
// standard output and standard error, and always ended and reaped when the
// test lets go of them. A test acts only on processes it started itself.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/eventually.hpp"

namespace kelmo::testing {

struct ChildOptions {
  std::map<std::string, std::string> environment;  // added to (or replacing in) the test's own
  std::optional<std::string> stdin_text;           // written, then standard input is closed
  // Streams not captured go to /dev/null, so that no child holds the test's
  // own output open.
  bool capture_stdout = false;
  bool capture_stderr = false;
};

class ChildProcess {
 public:
  // Starts `argv[0]` (looked up on PATH) with the rest as arguments; throws
  // when it cannot be started.
  explicit ChildProcess(std::vector<std::string> argv, ChildOptions options = {});
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();

  std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }
  // Waits until the child runs `executable`.
  bool wait_for_exec(const std::string& executable) const;
  // Whether the child has ended; reaps it when it has.
  bool ended();
  // One line of standard output without its line end, or nothing at its end
  // or when the time is up.
  std::optional<std::string> read_line(std::chrono::milliseconds limit = generous_limit);
  // Waits for the end and answers the exit code (128 + signal when killed).
  int wait();
  // What the child wrote after the lines already read; call after wait().
  std::string rest_of_stdout();
  std::string all_of_stderr();
  // Asks the child to end (SIGTERM), kills it when it does not within the
  // generous limit, and reaps it.
  void terminate();

 private:
  void drain_pipes();
  void note_status(int status);

  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int stderr_fd_ = -1;
  std::string stdout_buffer_;
  std::string stderr_text_;
  std::optional<int> exit_code_;
};

// Runs to the end and answers the exit code, standard output and standard error.
struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};
RunResult run_to_end(std::vector<std::string> argv, ChildOptions options = {});

// An id no process ever has: above the largest the system hands out
// (2^22). Unlike the id of a process that ended, it cannot be handed to
// another process meanwhile.
inline constexpr std::uint32_t no_such_process = 4194305;

// A process the test started through another (a child's child, a shell's
// job), held by a process handle taken while its id surely names it: its
// parent still runs, so the id goes to no other process. What is done
// through the handle reaches that process or none, never one that got the
// id later.
class HeldProcess {
 public:
  explicit HeldProcess(std::uint32_t pid);
  ~HeldProcess();
  HeldProcess(HeldProcess&& other) noexcept;
  HeldProcess(const HeldProcess&) = delete;
  HeldProcess& operator=(const HeldProcess&) = delete;
  HeldProcess& operator=(HeldProcess&&) = delete;

  std::uint32_t pid() const { return pid_; }
  // Whether it runs no more: gone, or a zombie its parent has not reaped.
  bool ended() const;
  // Ends it at once, unless it has ended already.
  void kill() const;

 private:
  std::uint32_t pid_;
  int handle_;
};

}  // namespace kelmo::testing
