/*
 * Picks the user's shell: a non-empty SHELL variable wins, then the account entry of the real user
 * id, then /bin/sh, so the answer is never empty.
 */
#include "platform/login_shell.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

std::string account_shell() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd account{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &account, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_shell == nullptr)
    return "";
  // pw_shell points into buffer, which ends with this call, so the text is copied out here.
  return found->pw_shell;
}

}  // namespace

std::string login_shell() {
  if (const char* shell = std::getenv("SHELL"); shell != nullptr && *shell != '\0') return shell;
  if (std::string shell = account_shell(); !shell.empty()) return shell;
  return "/bin/sh";
}

}  // namespace platform
