#include "src/main/fatal.hpp"

#include <cstdlib>

#include "src/main/log_line.hpp"

namespace kelmo::shell {

void fatal_stop(std::string_view message) {
  write_log_line(message);
  // At once: other threads may still be using what an orderly exit would
  // tear down.
  std::_Exit(fatal_stop_exit_code);
}

}  // namespace kelmo::shell
