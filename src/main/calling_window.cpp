#include "src/main/calling_window.hpp"

#include <string>

#include "framework/core/app.hpp"

namespace kelmo::shell {

fw::Result<std::shared_ptr<fw::Window>> calling_window(const fw::Invoke& invoke) {
  if (invoke.app != nullptr) {
    if (auto window = invoke.app->window(invoke.window_label)) return window;
  }
  return fw::fail("no window labelled " + invoke.window_label);
}

}  // namespace kelmo::shell
