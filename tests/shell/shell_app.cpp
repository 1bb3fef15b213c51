/*
 * Builds the application on a headless backend, opens windows in it and passes page calls to its
 * dispatcher. A window that cannot be created or found is thrown as an exception, which ends the
 * test at that point.
 */
#include "shell_app.hpp"

#include <stdexcept>

#include "manifest/generated_context.hpp"
#include "src/main/dispatcher.hpp"
#include "src/main/splash_watchdog.hpp"

namespace kelmo::shell::testing {

ShellApp::ShellApp() {
  auto backend = std::make_unique<fw::HeadlessBackend>();
  // Taken before the move below, which empties `backend`. The application owns the object from
  // then on, so this pointer is good for as long as app_ lives.
  backend_ = backend.get();
  app_ = std::make_unique<fw::App>(kelmo::generated_context(nullptr), std::move(backend));
  app_->set_command_dispatcher(command_dispatcher);
}

// The destructor body runs before the members are destroyed, so the application still exists while
// the watchdog is being stopped.
ShellApp::~ShellApp() { stop_splash_watchdog(*app_); }

std::shared_ptr<fw::Window> ShellApp::open(const std::string& label, const std::string& url) {
  fw::WindowOptions options;
  options.label = label;
  options.url = url;
  auto window = app_->create_window(std::move(options));
  if (!window) throw std::runtime_error(window.error());
  return *window;
}

fw::CommandResult ShellApp::call(fw::PageCall call) {
  return fw::call_from_page(*app_, *backend_, std::move(call));
}

fw::HeadlessWindow& ShellApp::headless(const std::string& label) {
  auto window = app_->window(label);
  if (!window) throw std::runtime_error("no window " + label);
  return fw::headless(*window);
}

}  // namespace kelmo::shell::testing
