// The wire format of page calls, the same for every backend.
//
// A call arrives as one text: the mark of the sending document, its
// address, the call's id (decimal), the command name as a JSON string and
// the arguments as JSON, each of the first four ended by a line feed:
//   document "\n" href "\n" id "\n" JSON(cmd) "\n" JSON(args)
// Reading it is pure text handling, kept apart from any toolkit so that it
// can be tested and fuzzed on its own.
//
// The answer travels back as one JSON text, {"id":N,"ok":value} or
// {"id":N,"err":text}, which the bridge hands to the page as it is. An
// answer with tables (answer_text.hpp) also carries their paths,
// {"id":N,"ok":value,"tables":[path,...]}, and the page API turns them back
// into records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"

namespace fw {

struct RawCall {
  std::string_view document, href, id, name, args;
};

// Cuts the text into its five parts; nothing when a line is missing or the
// id is not 1 to 15 decimal digits.
std::optional<RawCall> split_call(std::string_view text);

// Reads the name and arguments; the error texts are what the page receives.
// Arguments that nest deeper than `max_argument_depth` are refused before
// they are parsed.
Result<Invoke> read_call(const RawCall& raw, std::string_view window_label);

// The answer of call `id` (its decimal digits, as the call carried them).
std::string answer_envelope(std::string_view id, const CommandResult& result);

}  // namespace fw
