#include "src/main/fatal.hpp"

#include <cstdlib>

#include "src/main/log_line.hpp"

namespace kelmo::shell {

void fatal_stop(std::string_view message) {
  write_log_line(message);
  std::abort();
}

}  // namespace kelmo::shell
