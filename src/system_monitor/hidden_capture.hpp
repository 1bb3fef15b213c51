// The one runner that the system monitor's program-backed figures share:
// start a program with no console window, wait for it, and take its
// standard output as text.
#pragma once

#include <stop_token>
#include <string>
#include <vector>

namespace kelmo::system_monitor {

// The program's standard output as UTF-8 text (ill-formed parts replaced),
// whatever its exit status; standard error is dropped. Never fails: a
// program that cannot be started, or a run that `stop` ends, gives "".
std::string run_hidden_capture(std::string program, std::vector<std::string> args,
                               std::stop_token stop = {});

}  // namespace kelmo::system_monitor
