#include "platform/user_accounts.hpp"

#include <pwd.h>
#include <utmpx.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {
namespace {

bool listed(const std::vector<AccountName>& accounts, std::uint32_t id) {
  return std::any_of(accounts.begin(), accounts.end(),
                     [&](const AccountName& account) { return account.id == id; });
}

std::optional<std::uint32_t> account_id(const std::string& name) {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return std::nullopt;
  return static_cast<std::uint32_t>(found->pw_uid);
}

}  // namespace

std::vector<AccountName> list_accounts() {
  std::vector<AccountName> accounts;
  // The local account database first.
  ::setpwent();
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  while (::getpwent_r(&entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    if (!listed(accounts, found->pw_uid)) accounts.push_back({found->pw_uid, found->pw_name});
  }
  ::endpwent();
  // Then the people logged on now, whose accounts may live elsewhere.
  ::setutxent();
  while (utmpx* session = ::getutxent()) {
    if (session->ut_type != USER_PROCESS) continue;
    std::string name(session->ut_user, ::strnlen(session->ut_user, sizeof session->ut_user));
    auto id = account_id(name);
    if (id && !listed(accounts, *id)) accounts.push_back({*id, name});
  }
  ::endutxent();
  return accounts;
}

}  // namespace platform
