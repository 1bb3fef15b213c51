// The framework's page API script: defines window.__SHELL_IPC__ (the internal
// page bridge) and window.__SHELL__ (the global page API). Backends run it at
// the start of every document of every frame, before any other script.
#pragma once

#include <string_view>

namespace fw {

std::string_view page_api_script();

}  // namespace fw
