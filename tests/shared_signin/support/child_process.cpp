#include "tests/shared_signin/support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <utility>

extern char** environ;

namespace signin_test {
namespace {

std::vector<std::string> merged_environment(const std::map<std::string, std::string>& overrides) {
  std::map<std::string, std::string> all;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const auto equals = text.find('=');
    if (equals != std::string::npos) all[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : overrides) all[name] = value;
  std::vector<std::string> lines;
  for (const auto& [name, value] : all) lines.push_back(name + "=" + value);
  return lines;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

void read_available(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    into.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, ChildOptions options) {
  int in_pipe[2] = {-1, -1};
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.stdin_text) {
    if (::pipe2(in_pipe, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (options.capture_stdout) {
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  if (options.capture_stderr) {
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  auto environment = merged_environment(options.environment);
  auto env_pointers = pointers(environment);
  auto arg_pointers = pointers(argv);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv.front().c_str(), &actions, nullptr, arg_pointers.data(),
                   env_pointers.data()) == 0) {
    pid_ = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (options.stdin_text) {
    ::close(in_pipe[0]);
    const std::string& text = *options.stdin_text;
    if (pid_ > 0 && !text.empty()) (void)!::write(in_pipe[1], text.data(), text.size());
    ::close(in_pipe[1]);
  }
  if (options.capture_stdout) {
    ::close(out_pipe[1]);
    stdout_fd_ = out_pipe[0];
    ::fcntl(stdout_fd_, F_SETFL, O_NONBLOCK);
  }
  if (options.capture_stderr) {
    ::close(err_pipe[1]);
    stderr_fd_ = err_pipe[0];
    ::fcntl(stderr_fd_, F_SETFL, O_NONBLOCK);
  }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_),
      stdout_fd_(other.stdout_fd_),
      stderr_fd_(other.stderr_fd_),
      stdout_buffer_(std::move(other.stdout_buffer_)),
      stderr_text_(std::move(other.stderr_text_)),
      exit_code_(other.exit_code_) {
  other.pid_ = -1;
  other.stdout_fd_ = -1;
  other.stderr_fd_ = -1;
}

ChildProcess::~ChildProcess() {
  terminate();
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
  if (stderr_fd_ >= 0) ::close(stderr_fd_);
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const auto end = stdout_buffer_.find('\n'); end != std::string::npos) {
      std::string line = stdout_buffer_.substr(0, end);
      stdout_buffer_.erase(0, end + 1);
      return line;
    }
    if (stdout_fd_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd waiting{stdout_fd_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t n = ::read(stdout_fd_, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    stdout_buffer_.append(buffer, static_cast<std::size_t>(n));
  }
}

// Keeps both pipes from filling up while the child runs.
void ChildProcess::drain_pipes() {
  if (stdout_fd_ >= 0) read_available(stdout_fd_, stdout_buffer_);
  if (stderr_fd_ >= 0) read_available(stderr_fd_, stderr_text_);
}

int ChildProcess::wait() {
  if (exit_code_) return *exit_code_;
  if (pid_ <= 0) return -1;
  int status = 0;
  for (;;) {
    drain_pipes();
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (done < 0) return -1;
    ::usleep(5000);
  }
  drain_pipes();
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return *exit_code_;
}

std::string ChildProcess::rest_of_stdout() {
  drain_pipes();
  return std::exchange(stdout_buffer_, {});
}

std::string ChildProcess::all_of_stderr() {
  drain_pipes();
  return stderr_text_;
}

void ChildProcess::terminate() {
  if (pid_ <= 0 || exit_code_) return;
  ::kill(pid_, SIGTERM);
  wait();
}

RunResult run_to_end(std::vector<std::string> argv, ChildOptions options) {
  options.capture_stdout = true;
  options.capture_stderr = true;
  ChildProcess child(std::move(argv), std::move(options));
  RunResult result;
  result.exit_code = child.wait();
  result.out = child.rest_of_stdout();
  result.err = child.all_of_stderr();
  return result;
}

}  // namespace signin_test
