/*
 * Starts children with posix_spawnp and follows them through pipes and their process id until they
 * are reaped. Output is gathered into buffers by ended(), which wait() and terminate() poll, so a
 * child that writes much does not stall on a full pipe while it is waited for. The exit code, once
 * set, marks the process id as spent: no later call signals it or waits on it. HeldProcess instead
 * keeps a pidfd for a process that is not a direct child and cannot be reaped here.
 */
#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace kelmo::testing {
namespace {

// Goes through a map so that each name appears once: an override replaces the inherited value
// instead of standing beside it.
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

// The pointers lead into `texts`, which must stay alive and unchanged until the spawn is done. The
// closing null ends the array, as exec expects.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Stops at the end of the stream or when nothing is waiting. The descriptor must be non-blocking,
// or the last read would wait for the child to write more.
void read_available(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    into.append(buffer, static_cast<std::size_t>(n));
  }
}

// The pipes of one child: the ends the test keeps, and what the spawn does
// with the child's three standard streams.
class Plumbing {
 public:
  Plumbing() { ::posix_spawn_file_actions_init(&actions_); }
  ~Plumbing() {
    ::posix_spawn_file_actions_destroy(&actions_);
    for (int fd : child_ends_) ::close(fd);
  }
  Plumbing(const Plumbing&) = delete;
  Plumbing& operator=(const Plumbing&) = delete;

  // Gives the child `stream` as one end of a fresh pipe and answers the other
  // end, or /dev/null (and -1) when `piped` is false.
  int connect(int stream, bool piped) {
    if (!piped) {
      const int flags = stream == STDIN_FILENO ? O_RDONLY : O_WRONLY;
      ::posix_spawn_file_actions_addopen(&actions_, stream, "/dev/null", flags, 0);
      return -1;
    }
    int ends[2];
    // Close-on-exec keeps these ends out of other children, which would otherwise hold the pipe
    // open and delay its end of file. The copy dup2 makes for the child does not carry the flag.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
    const bool child_reads = stream == STDIN_FILENO;
    const int child_end = child_reads ? ends[0] : ends[1];
    ::posix_spawn_file_actions_adddup2(&actions_, child_end, stream);
    child_ends_.push_back(child_end);
    return child_reads ? ends[1] : ends[0];
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  // The child has its copies once it runs.
  void close_child_ends() {
    for (int fd : child_ends_) ::close(fd);
    child_ends_.clear();
  }

 private:
  posix_spawn_file_actions_t actions_;
  std::vector<int> child_ends_;
};

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, ChildOptions options) {
  Plumbing plumbing;
  const int stdin_fd = plumbing.connect(STDIN_FILENO, options.stdin_text.has_value());
  stdout_fd_ = plumbing.connect(STDOUT_FILENO, options.capture_stdout);
  stderr_fd_ = plumbing.connect(STDERR_FILENO, options.capture_stderr);
  auto environment = merged_environment(options.environment);
  auto env_pointers = pointers(environment);
  auto arg_pointers = pointers(argv);
  const int failed = ::posix_spawnp(&pid_, argv.front().c_str(), plumbing.actions(), nullptr,
                                    arg_pointers.data(), env_pointers.data());
  // While the test holds a write end itself, reading the child's output would never reach the end
  // of the stream.
  plumbing.close_child_ends();
  if (stdin_fd >= 0) {
    const std::string& text = *options.stdin_text;
    if (failed == 0 && !text.empty()) (void)!::write(stdin_fd, text.data(), text.size());
    ::close(stdin_fd);
  }
  for (int fd : {stdout_fd_, stderr_fd_})
    if (fd >= 0) ::fcntl(fd, F_SETFL, O_NONBLOCK);
  if (failed != 0) {
    // A constructor that throws gets no destructor call, so the descriptors are closed here by
    // hand.
    pid_ = -1;
    for (int fd : {stdout_fd_, stderr_fd_})
      if (fd >= 0) ::close(fd);
    throw std::runtime_error("cannot start " + argv.front());
  }
}

// Leaves `other` with -1 for its id and descriptors, so its destructor neither ends the child nor
// closes the pipes.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      stdout_fd_(std::exchange(other.stdout_fd_, -1)),
      stderr_fd_(std::exchange(other.stderr_fd_, -1)),
      stdout_buffer_(std::move(other.stdout_buffer_)),
      stderr_text_(std::move(other.stderr_text_)),
      exit_code_(other.exit_code_) {}

ChildProcess::~ChildProcess() {
  terminate();
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
  if (stderr_fd_ >= 0) ::close(stderr_fd_);
}

// A link that cannot be read gives an empty path, which counts as not yet there and is asked for
// again.
bool ChildProcess::wait_for_exec(const std::string& executable) const {
  const std::string link = "/proc/" + std::to_string(pid_) + "/exe";
  return eventually([&] {
    std::error_code error;
    return std::filesystem::read_symlink(link, error) == std::filesystem::path(executable);
  });
}

void ChildProcess::note_status(int status) {
  // A child that exits with 3 gives 3; one killed by SIGKILL (9) gives 128 + 9 = 137.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ChildProcess::ended() {
  if (exit_code_) return true;
  // An id of -1 must not reach waitpid, where it stands for any child of the test.
  if (pid_ <= 0) return false;
  drain_pipes();
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // Picks up what the child wrote between the first drain and its end.
  drain_pipes();
  note_status(status);
  return true;
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (const auto end = stdout_buffer_.find('\n'); end != std::string::npos) {
      std::string line = stdout_buffer_.substr(0, end);
      stdout_buffer_.erase(0, end + 1);
      return line;
    }
    if (stdout_fd_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The limit covers the whole line, not each read: a line arriving in pieces uses up the same
    // deadline.
    if (left.count() <= 0) return std::nullopt;
    pollfd waiting{stdout_fd_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t n = ::read(stdout_fd_, buffer, sizeof buffer);
    // A last line without a line end is not returned here; it stays in the buffer for
    // rest_of_stdout().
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
  // A moved-from object has neither id nor exit code, and ended() would answer false for it
  // forever.
  if (pid_ <= 0 && !exit_code_) return -1;
  while (!ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
  // After reaping, the system may give the id to another process, and kill with -1 would signal
  // every process it may reach.
  if (pid_ <= 0 || exit_code_) return;
  ::kill(pid_, SIGTERM);
  // Asking through ended() also drains the pipes, so a child busy writing its last output can get
  // to its end.
  if (!eventually([&] { return ended(); })) ::kill(pid_, SIGKILL);
  wait();
}

RunResult run_to_end(std::vector<std::string> argv, ChildOptions options) {
  options.capture_stdout = true;
  options.capture_stderr = true;
  ChildProcess child(std::move(argv), std::move(options));
  RunResult result;
  // Waiting comes first: the output is complete only once the child has ended, and the wait keeps
  // collecting it meanwhile.
  result.exit_code = child.wait();
  result.out = child.rest_of_stdout();
  result.err = child.all_of_stderr();
  return result;
}

HeldProcess::HeldProcess(std::uint32_t pid)
    : pid_(pid), handle_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {
  if (handle_ < 0) throw std::system_error(errno, std::system_category(), "pidfd_open");
}

HeldProcess::HeldProcess(HeldProcess&& other) noexcept
    : pid_(other.pid_), handle_(std::exchange(other.handle_, -1)) {}

HeldProcess::~HeldProcess() {
  if (handle_ >= 0) ::close(handle_);
}

// The handle reads as ready once the process has ended.
bool HeldProcess::ended() const {
  pollfd ready{handle_, POLLIN, 0};
  // The zero timeout makes this a question, not a wait.
  return ::poll(&ready, 1, 0) == 1;
}

// Once the process has been reaped the call fails, and that result is ignored.
void HeldProcess::kill() const { ::syscall(SYS_pidfd_send_signal, handle_, SIGKILL, nullptr, 0); }

}  // namespace kelmo::testing
