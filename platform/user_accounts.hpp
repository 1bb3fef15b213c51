// The machine's accounts by identifier, to name the owners of processes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AccountName {
  std::uint32_t id = 0;  // the identifier a process's owner is given by
  std::string name;
};

// The local accounts, then the accounts of the current log-on sessions that
// are not local; an account that cannot be read is left out.
std::vector<AccountName> list_accounts();

}  // namespace platform
