#include "src/signin/signin_log.hpp"

#include <cstdio>
#include <string>

namespace kelmo::signin {

void log_signin(std::string_view message) {
  // One write per line, so that lines of threads logging at once never mix.
  std::string line(log_tag);
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace kelmo::signin
