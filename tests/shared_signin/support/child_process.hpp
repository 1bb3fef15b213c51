// Real child processes for tests: started with the test's own environment
// plus overrides, optionally fed on standard input and read line by line on
// standard output, and always ended when the handle goes.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace signin_test {

struct ChildOptions {
  std::map<std::string, std::string> environment;  // added to (or replacing in) the test's own
  std::optional<std::string> stdin_text;           // written, then standard input is closed
  bool capture_stdout = false;
  bool capture_stderr = false;
};

class ChildProcess {
 public:
  ChildProcess(std::vector<std::string> argv, ChildOptions options = {});
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool started() const { return pid_ > 0; }
  // One line of standard output without its line end, or nothing at its end
  // or when the time is up.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout);
  // Waits for the end and answers the exit code (128 + signal when killed).
  int wait();
  // What the child wrote after the lines already read; call after wait().
  std::string rest_of_stdout();
  std::string all_of_stderr();
  void terminate();

 private:
  int pid_ = -1;
  int stdout_fd_ = -1;
  int stderr_fd_ = -1;
  std::string stdout_buffer_;
  std::string stderr_text_;
  std::optional<int> exit_code_;
  void drain_pipes();
};

// Runs to the end and answers the exit code, standard output and standard error.
struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};
RunResult run_to_end(std::vector<std::string> argv, ChildOptions options = {});

}  // namespace signin_test
