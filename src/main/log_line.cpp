#include "src/main/log_line.hpp"

#include <glib.h>

#include <cstdio>
#include <string>

namespace kelmo::shell {

void write_log_line(std::string_view line) {
  std::string text(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void write_debug_line(std::string_view line) {
  g_log(debug_log_domain, G_LOG_LEVEL_DEBUG, "%.*s", static_cast<int>(line.size()), line.data());
}

}  // namespace kelmo::shell
