// The window a page call came from, as the framework hands it over.
#pragma once

#include <memory>

#include "framework/core/invoke.hpp"
#include "framework/core/window.hpp"

namespace kelmo::shell {

fw::Result<std::shared_ptr<fw::Window>> calling_window(const fw::Invoke& invoke);

}  // namespace kelmo::shell
