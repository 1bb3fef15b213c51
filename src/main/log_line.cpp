#include "src/main/log_line.hpp"

#include <cstdio>
#include <string>

namespace kelmo::shell {

void write_log_line(std::string_view line) {
  std::string text(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace kelmo::shell
