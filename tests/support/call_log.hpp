// How stand-in programs record the calls they get: one log per program,
// each call appended as its number of arguments and the arguments, each
// followed by a NUL. A call's record is made in full before it is appended
// in one write, so calls made side by side never mix; a reader knows a
// record by its count, so it never takes half of one.
#pragma once

#include <string>
#include <vector>

namespace kelmo::testing {

// One call of a program: its arguments.
using Call = std::vector<std::string>;

// The shell lines that append the call of "$@" to `log`. They use nothing
// from PATH, which may hold only stand-ins.
std::string record_call_lines(const std::string& log);

// The calls a log's bytes hold, in the order they were made.
std::vector<Call> recorded_calls(const std::string& bytes);

}  // namespace kelmo::testing
