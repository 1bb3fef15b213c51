#include "platform/posix/session_signals.hpp"

#include <dirent.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/posix/proc_files.hpp"

namespace platform::posix {
namespace {

// The session of the process /proc names `pid`: the fourth field after the
// command name, which stands in parentheses and may hold blanks of its own.
std::optional<pid_t> session_of(const std::string& pid) {
  const auto stat = read_text_file("/proc/" + pid + "/stat");
  if (!stat) return std::nullopt;
  const std::size_t name_end = stat->rfind(')');
  if (name_end == std::string::npos) return std::nullopt;
  const auto fields = split_fields(std::string_view(*stat).substr(name_end + 1));
  if (fields.size() < 4) return std::nullopt;
  const auto session = parse_unsigned(fields[3]);
  if (!session) return std::nullopt;
  return static_cast<pid_t>(*session);
}

bool all_digits(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

}  // namespace

void signal_session(pid_t session, int signal) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return;
  while (const dirent* entry = readdir(processes)) {
    if (!all_digits(entry->d_name)) continue;
    const auto pid = static_cast<pid_t>(std::stol(entry->d_name));
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (handle < 0) {
      // A system without process handles (an old kernel, a strict sandbox)
      // gets the plain signal, with the small risk that comes with it.
      if (errno != ESRCH && session_of(entry->d_name) == session) kill(pid, signal);
      continue;
    }
    if (session_of(entry->d_name) == session)
      syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0);
    close(handle);
  }
  closedir(processes);
}

}  // namespace platform::posix
