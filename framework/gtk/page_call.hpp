// The text of one page call as the bridge script sends it, and how it is
// read into an invoke. Pure text handling, kept apart from WebKit so that
// it can be tested and fuzzed on its own.
//
// The text: the sending document's address, the call's id (decimal), the
// command name as a JSON string and the arguments as JSON, each of the
// first three ended by a line feed:
//   href "\n" id "\n" JSON(cmd) "\n" JSON(args)
#pragma once

#include <optional>
#include <string_view>

#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"

namespace fw::gtk {

struct RawCall {
  std::string_view href, id, name, args;
};

// Cuts the text into its four parts; nothing when a line is missing or the
// id is not 1 to 15 decimal digits.
std::optional<RawCall> split_call(std::string_view text);

// Reads the name and arguments; the error texts are what the page receives.
// Arguments that nest deeper than `max_argument_depth` are refused before
// they are parsed.
Result<Invoke> read_call(const RawCall& raw, std::string_view window_label);

}  // namespace fw::gtk
