/*
 * Runs a program through the stoppable capture and repairs its output to UTF-8; a run without a
 * result becomes empty text, so callers handle no error.
 */
#include "src/system_monitor/hidden_capture.hpp"

#include <utility>

#include "platform/stoppable_capture.hpp"
#include "text/utf8.hpp"

namespace kelmo::system_monitor {

std::string run_hidden_capture(std::string program, std::vector<std::string> args,
                               std::stop_token stop) {
  auto run =
      platform::run_capture_until_stopped({std::move(program), std::move(args)}, std::move(stop));
  if (!run) return "";
  return text::lossy_utf8(std::move(run->output));
}

}  // namespace kelmo::system_monitor
