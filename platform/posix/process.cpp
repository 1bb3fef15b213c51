/*
 * Starts other programs through posix_spawnp, with standard input and error tied to /dev/null, and
 * reports how they ended. The ways to run share their steps: fill the file actions, spawn, then
 * reap the child, be it on a background thread, at once, or after its output has been read. A
 * separate check looks a program up on PATH without starting it.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/os_error.hpp"

extern char** environ;

namespace platform {
namespace {

// posix_spawn's file actions, released however the spawn ends.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The array points into the strings of `call`, which must outlive it; posix_spawnp finds its end
// by the closing null.
std::vector<char*> argv_of(const ProgramCall& call) {
  std::vector<char*> argv;
  argv.reserve(call.args.size() + 2);
  argv.push_back(const_cast<char*>(call.program.c_str()));
  for (const std::string& arg : call.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Starts the program with the given file actions; answers its pid.
std::expected<pid_t, std::string> spawn(const ProgramCall& call, FileActions& actions) {
  std::vector<char*> argv = argv_of(call);
  pid_t pid = 0;
  const int error =
      posix_spawnp(&pid, call.program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (error != 0) return std::unexpected(os_error_text(error));
  return pid;
}

// `keep_stdout_free` leaves standard output alone, for run_capture to attach its pipe there.
void null_stdio(FileActions& actions, bool keep_stdout_free) {
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!keep_stdout_free)
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
}

int wait_exit_code(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A program ended by a signal gets a code as in the shell: SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::expected<void, std::string> start_detached(const ProgramCall& call) {
  FileActions actions;
  null_stdio(actions, false);
  auto pid = spawn(call, actions);
  if (!pid) return std::unexpected(pid.error());
  // An ended child stays a zombie until it is waited for; the thread does that without holding up
  // the caller.
  std::thread([child = *pid] { wait_exit_code(child); }).detach();
  return {};
}

std::expected<int, std::string> run_and_wait(const ProgramCall& call) {
  FileActions actions;
  null_stdio(actions, false);
  auto pid = spawn(call, actions);
  if (!pid) return std::unexpected(pid.error());
  return wait_exit_code(*pid);
}

std::expected<CapturedRun, std::string> run_capture(const ProgramCall& call) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return std::unexpected(last_os_error_text());
  FileActions actions;
  null_stdio(actions, true);
  // The copy on standard output is not close-on-exec, so it survives into the program while the
  // pipe's own descriptors close.
  posix_spawn_file_actions_adddup2(actions.get(), pipe_fds[1], STDOUT_FILENO);
  auto pid = spawn(call, actions);
  // The parent's write end must go before the reading starts: while it is open, read never reports
  // the end of the output.
  close(pipe_fds[1]);
  if (!pid) {
    close(pipe_fds[0]);
    return std::unexpected(pid.error());
  }
  CapturedRun run;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
    if (got > 0) {
      run.output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_fds[0]);
  // Waiting comes after reading, since a child facing a full pipe would block and never end.
  run.exit_code = wait_exit_code(*pid);
  return run;
}

bool program_on_path(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    // An empty entry, as in the middle of "/bin::/usr/bin", means the current folder.
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + program;
    struct stat info {};
    // Folders can pass the X_OK test too, so only a regular file counts.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace platform
