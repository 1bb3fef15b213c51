#include "platform/pty.hpp"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/os_error.hpp"
#include "platform/posix/session_signals.hpp"

extern char** environ;

namespace platform {

// The started program, shared by its handle and the thread that reaps it.
// The thread reaps it only once it has ended and been released, so that
// while its handle or the end of its session needs the id, the id (and with
// it the session's) is the program's, zombie or not.
struct PtyChild::Process {
  pid_t pid = 0;
  std::mutex mutex;
  std::condition_variable released_changed;
  bool released = false;
};

namespace {

int fd_of(const PtyHandle& handle) { return static_cast<int>(handle.native()); }

std::unexpected<std::string> os_failure(int error) { return std::unexpected(os_error_text(error)); }

// The program's path as the child will run it: a name without "/" is looked
// up on PATH, as a shell does; the lookup happens here, before the fork,
// where it may allocate.
std::expected<std::string, std::string> resolve_program(const std::string& program) {
  if (program.empty()) return os_failure(ENOENT);
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  int refusal = ENOENT;
  for (;;) {
    const std::size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    if (folder.empty()) folder = ".";
    std::string candidate = folder + "/" + program;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      refusal = EACCES;
    }
    if (colon == std::string_view::npos) return os_failure(refusal);
    rest.remove_prefix(colon + 1);
  }
}

// The process environment with the command's variables set over it.
std::vector<std::string> environment_of(const PtyCommand& command) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  for (const auto& [name, value] : command.env) {
    const std::string prefix = name + "=";
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(prefix); });
    entries.push_back(prefix + value);
  }
  return entries;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs in the child between fork and exec, so it calls only functions that
// are safe there. Reports a failure as its error number on `report`.
[[noreturn]] void become_program(int slave, int report, const char* program, const char* cwd,
                                 char** argv, char** envp) {
  // Dispositions and the signal mask are inherited through exec; the shell
  // starts from the defaults, whatever the application set for itself.
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) signal(signal_number, SIG_DFL);

  int error = 0;
  if (login_tty(slave) != 0) error = errno;
  // Nothing of the application's but the terminal reaches the shell.
  if (error == 0) syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
  if (error == 0 && cwd != nullptr && chdir(cwd) != 0) error = errno;
  if (error == 0) {
    execve(program, argv, envp);
    error = errno;
  }
  ssize_t ignored = write(report, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// Waits for the child to end without reaping it, then for its release, and
// only then reaps it.
void reap_when_released(const std::shared_ptr<PtyChild::Process>& process) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(process->pid), &info, WEXITED | WNOWAIT) != 0 &&
         errno == EINTR) {
  }
  std::unique_lock lock(process->mutex);
  process->released_changed.wait(lock, [&] { return process->released; });
  int status = 0;
  while (waitpid(process->pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// How long a hang-up has before what remains of the session is killed.
constexpr std::chrono::milliseconds hang_up_grace{200};

template <class Body>
void start_thread(Body body) {
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error& error) {
    // A thread that cannot be made is a broken invariant of the process.
    std::fprintf(stderr, "fatal: cannot start a thread: %s\n", error.what());
    std::abort();
  }
}

// Waits until `fd` is ready for `events` or the stop is given; answers
// false for the stop.
std::expected<bool, std::string> wait_ready(int fd, short events, const PtyStop& stop) {
  pollfd fds[2] = {{fd, events, 0}, {static_cast<int>(stop.native()), POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) >= 0) break;
    if (errno != EINTR) return os_failure(errno);
  }
  return fds[1].revents == 0;
}

bool set_size(int fd, PtySize size) {
  winsize window{};
  window.ws_row = size.rows;
  window.ws_col = size.cols;
  return ioctl(fd, TIOCSWINSZ, &window) == 0;
}

// The controlling and the program's side of a new terminal of `size`.
// The controlling side does not block: its reader and writer wait in poll,
// where the terminal's stop can wake them.
std::expected<std::pair<PtyHandle, PtyHandle>, std::string> open_terminal(PtySize size) {
  PtyHandle master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (master.native() < 0) return os_failure(errno);
  const int fd = fd_of(master);
  char name[128];
  if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0)
    return os_failure(errno);
  PtyHandle slave(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (slave.native() < 0) return os_failure(errno);
  if (!set_size(fd, size)) return os_failure(errno);
  return std::pair{std::move(master), std::move(slave)};
}

}  // namespace

PtyHandle& PtyHandle::operator=(PtyHandle&& other) noexcept {
  if (this != &other) {
    if (native_ != none) close(fd_of(*this));
    native_ = std::exchange(other.native_, none);
  }
  return *this;
}

PtyHandle::~PtyHandle() {
  if (native_ != none) close(fd_of(*this));
}

std::expected<PtyStop, std::string> PtyStop::make() {
  auto wake = std::make_shared<PtyHandle>(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (wake->native() < 0) return os_failure(errno);
  return PtyStop(std::move(wake));
}

// The counter is never read back: once written, it stays readable for good.
void PtyStop::give() const {
  const std::uint64_t one = 1;
  ssize_t ignored = ::write(static_cast<int>(native()), &one, sizeof one);
  (void)ignored;
}

std::expected<std::size_t, std::string> PtyReader::read(std::span<char> buffer) {
  for (;;) {
    auto ready = wait_ready(fd_of(handle_), POLLIN, stop_);
    if (!ready) return std::unexpected(ready.error());
    if (!*ready) return 0;
    const ssize_t got = ::read(fd_of(handle_), buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    // Once the program and everything it started have closed the terminal,
    // Linux answers EIO rather than the end of the stream.
    if (errno == EIO) return 0;
    if (errno != EINTR && errno != EAGAIN) return os_failure(errno);
  }
}

std::expected<void, std::string> PtyWriter::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    auto ready = wait_ready(fd_of(handle_), POLLOUT, stop_);
    if (!ready) return std::unexpected(ready.error());
    if (!*ready) return std::unexpected(std::string("the terminal was closed"));
    const ssize_t put = ::write(fd_of(handle_), bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return os_failure(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return {};
}

// Writes go straight to the terminal: there is no buffer to flush.
std::expected<void, std::string> PtyWriter::flush() { return {}; }

PtyChild& PtyChild::operator=(PtyChild&& other) noexcept {
  if (this != &other) {
    release();
    process_ = std::move(other.process_);
  }
  return *this;
}

PtyChild::~PtyChild() { release(); }

void PtyChild::release() {
  if (!process_) return;
  {
    std::lock_guard lock(process_->mutex);
    process_->released = true;
  }
  process_->released_changed.notify_all();
  process_.reset();
}

// The program's id is the session's, and stays the program's until the
// release at the end (see Process), so the signals reach no other session.
void PtyChild::end_session() {
  if (!process_) return;
  const pid_t session = process_->pid;
  // A stopped job acts on its hang-up only once it runs again.
  posix::signal_session(session, SIGHUP);
  posix::signal_session(session, SIGCONT);
  start_thread([child = PtyChild(std::move(process_)), session]() mutable {
    std::this_thread::sleep_for(hang_up_grace);
    posix::signal_session(session, SIGKILL);
    child.release();
  });
}

std::expected<void, std::string> PtyMaster::resize(PtySize size) {
  if (!set_size(fd_of(handle_), size)) return os_failure(errno);
  return {};
}

std::expected<PtyReader, std::string> PtyMaster::reader() const {
  const int copy = fcntl(fd_of(handle_), F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return os_failure(errno);
  return PtyReader(PtyHandle(copy), stop_);
}

std::expected<PtyWriter, std::string> PtyMaster::take_writer() {
  if (writer_taken_) return std::unexpected(std::string("the terminal's writer was already taken"));
  const int copy = fcntl(fd_of(handle_), F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return os_failure(errno);
  writer_taken_ = true;
  return PtyWriter(PtyHandle(copy), stop_);
}

// forkpty's own steps, taken one by one: both ends of the terminal are
// close-on-exec from the start, so that no program another thread starts
// inherits them, and a failure to start the program is reported.
std::expected<PtySpawn, std::string> spawn_in_pty(const PtyCommand& command, PtySize size) {
  auto program = resolve_program(command.program);
  if (!program) return std::unexpected(program.error());

  std::vector<std::string> arguments{command.program};
  arguments.insert(arguments.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv = pointers_to(arguments);
  std::vector<std::string> environment = environment_of(command);
  std::vector<char*> envp = pointers_to(environment);

  auto stop = PtyStop::make();
  if (!stop) return std::unexpected(stop.error());
  auto terminal = open_terminal(size);
  if (!terminal) return std::unexpected(terminal.error());
  auto& [master_handle, slave_handle] = *terminal;
  const int slave = fd_of(slave_handle);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return os_failure(errno);
  PtyHandle report_read(report[0]);
  PtyHandle report_write(report[1]);

  const pid_t pid = fork();
  if (pid < 0) return os_failure(errno);
  if (pid == 0)
    become_program(slave, report[1], program->c_str(), command.cwd ? command.cwd->c_str() : nullptr,
                   argv.data(), envp.data());

  // The child has its own copies; the parent keeps only the controlling side.
  slave_handle = PtyHandle(PtyHandle::none);
  report_write = PtyHandle(PtyHandle::none);
  int child_error = 0;
  ssize_t got = 0;
  while ((got = ::read(report[0], &child_error, sizeof child_error)) < 0 && errno == EINTR) {
  }
  auto process = std::make_shared<PtyChild::Process>();
  process->pid = pid;
  start_thread([process] { reap_when_released(process); });
  PtyChild child(process);
  if (got > 0) return os_failure(child_error);
  return PtySpawn{PtyMaster(std::move(master_handle), std::move(*stop)), std::move(child)};
}

}  // namespace platform
