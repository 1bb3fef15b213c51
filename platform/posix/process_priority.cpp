#include "platform/process_priority.hpp"

#include <dirent.h>
#include <sys/resource.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os_error.hpp"

namespace platform {
namespace {

// The nice values that stand for the priority classes.
int nice_value(PriorityClass priority) {
  switch (priority) {
    case PriorityClass::idle:
      return 19;
    case PriorityClass::below_normal:
      return 10;
    case PriorityClass::normal:
      return 0;
    case PriorityClass::above_normal:
      return -5;
    case PriorityClass::high:
      return -10;
  }
  return 0;
}

}  // namespace

// The system keeps a nice value per thread, and a priority class is the
// whole process's: every thread gets it. The main thread's answer decides;
// a thread that ended meanwhile is no failure.
std::expected<void, std::string> set_priority_class(std::uint32_t pid, PriorityClass priority) {
  const int nice = nice_value(priority);
  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice) != 0)
    return std::unexpected(last_os_error_text());
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(tasks.c_str()), ::closedir);
  if (!folder) return {};
  while (dirent* entry = ::readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const auto thread = static_cast<id_t>(std::stoul(std::string(name)));
    if (thread != pid) (void)::setpriority(PRIO_PROCESS, thread, nice);
  }
  return {};
}

}  // namespace platform
