#include "src/system_monitor/program_runner.hpp"

#include <string>

#include "platform/process.hpp"
#include "text/unicode.hpp"

namespace kelmo::system_monitor {

fw::CommandResult start_command_line(std::string_view line) {
  const std::string_view trimmed = text::trim_white_space(line);
  if (trimmed.empty()) return fw::fail(std::string(empty_command_text));
  // The empty argument is the window title that "start" takes first, so
  // that a quoted program path is never mistaken for a title.
  auto started = platform::start_detached({"cmd", {"/c", "start", "", std::string(trimmed)}});
  if (!started) return fw::fail(started.error());
  return nullptr;
}

}  // namespace kelmo::system_monitor
