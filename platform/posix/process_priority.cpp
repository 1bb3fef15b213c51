#include "platform/process_priority.hpp"

#include <sys/resource.h>

#include <cerrno>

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

std::expected<void, std::string> set_priority_class(std::uint32_t pid, PriorityClass priority) {
  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice_value(priority)) != 0)
    return std::unexpected(last_os_error_text());
  return {};
}

}  // namespace platform
