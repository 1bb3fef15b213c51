#include "platform/stoppable_capture.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/os_error.hpp"

extern char** environ;

namespace platform {
namespace {

// One end of a pipe, closed when it goes.
class Fd {
 public:
  Fd() = default;
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void adopt(int fd) {
    reset();
    fd_ = fd;
  }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

std::expected<void, std::string> open_pipe(Pipe& pipe) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(last_os_error_text());
  pipe.read.adopt(fds[0]);
  pipe.write.adopt(fds[1]);
  return {};
}

// The child leads a process group of its own, so that a stop can end the
// programs it started too (a script's children would otherwise live on).
std::expected<pid_t, std::string> spawn_in_own_group(const ProgramCall& call, int stdout_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(call.program.c_str()));
  for (const std::string& arg : call.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error =
      posix_spawnp(&pid, call.program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::unexpected(os_error_text(error));
  return pid;
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits up to `milliseconds` for `fd` to become readable or for the wake
// pipe; answers whether `fd` is readable (or at its end).
bool wait_readable(int fd, int wake_fd, int milliseconds) {
  pollfd watched[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  const int count = fd >= 0 ? 2 : 1;
  pollfd* first = fd >= 0 ? watched : watched + 1;
  if (poll(first, static_cast<nfds_t>(count), milliseconds) <= 0) return false;
  return fd >= 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace

std::expected<CapturedRun, std::string> run_capture_until_stopped(const ProgramCall& call,
                                                                  std::stop_token stop) {
  Pipe output;
  Pipe wake;
  if (auto opened = open_pipe(output); !opened) return std::unexpected(opened.error());
  if (auto opened = open_pipe(wake); !opened) return std::unexpected(opened.error());
  // A stop request writes one byte into the wake pipe, which ends any poll.
  const int wake_write = wake.write.get();
  std::stop_callback on_stop(stop, [wake_write] {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(wake_write, &byte, 1);
  });

  auto pid = spawn_in_own_group(call, output.write.get());
  output.write.reset();
  if (!pid) return std::unexpected(pid.error());

  CapturedRun run;
  char buffer[65536];
  int status = 0;
  bool exited = false;
  // Read until the output ends, then wait for the exit; both waits give way
  // to a stop request. Waiting for the exit polls, as a program may close
  // its output long before it ends.
  while (!exited && !stop.stop_requested()) {
    const bool reading = output.read.get() >= 0;
    if (wait_readable(output.read.get(), wake.read.get(), reading ? -1 : 20) && reading) {
      const ssize_t got = read(output.read.get(), buffer, sizeof buffer);
      if (got > 0) {
        run.output.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        output.read.reset();
      }
      continue;
    }
    if (!reading) {
      const pid_t done = waitpid(*pid, &status, WNOHANG);
      exited = done == *pid || (done < 0 && errno != EINTR);
    }
  }
  if (!exited) {
    kill(-*pid, SIGKILL);
    while (waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::unexpected(std::string(capture_stopped_text));
  }
  run.exit_code = exit_code_of(status);
  return run;
}

}  // namespace platform
