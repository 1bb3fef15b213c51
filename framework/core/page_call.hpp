// The wire format of page calls, shared by every backend: the answer of a
// call travels back to the bridge script as one JSON text,
// {"id":N,"ok":value} or {"id":N,"err":text}, which the bridge hands to the
// page as it is. An answer with tables (answer_text.hpp) also carries their
// paths, {"id":N,"ok":value,"tables":[path,...]}, and the page API turns
// them back into records.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/result.hpp"

namespace fw {

// The answer of call `id` (its decimal digits, as the call carried them).
std::string answer_envelope(std::string_view id, const CommandResult& result);

}  // namespace fw
