// The framework's core facility: the "plugin:<facility>|<command>" calls
// that admission lets through. Events, application facts, paths, window and
// webview queries and resource handles are served; any other core command
// answers that this shell does not provide it.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/invoke.hpp"

namespace fw {

class App;

CommandResult run_core_command(App& app, const Invoke& invoke);

std::string not_provided_text(std::string_view command);

// The two core commands by which a page emits an event with a payload.
bool is_event_emit(std::string_view command);

}  // namespace fw
