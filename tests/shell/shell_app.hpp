// An application on the headless backend with the program's own
// description (for admission) and the shell's dispatcher: page calls go
// the whole way from admission to the command.
#pragma once

#include <memory>
#include <string>

#include "framework/headless/backend.hpp"

namespace kelmo::shell::testing {

class ShellApp {
 public:
  ShellApp();
  // Ends a splash watchdog the start-up hook left running.
  ~ShellApp();

  fw::App& app() { return *app_; }
  fw::HeadlessBackend& backend() { return *backend_; }

  // Opens a window (visible, at `url`) as a page would find it.
  std::shared_ptr<fw::Window> open(const std::string& label, const std::string& url);
  fw::CommandResult call(fw::PageCall call);
  fw::HeadlessWindow& headless(const std::string& label);

 private:
  fw::HeadlessBackend* backend_;
  std::unique_ptr<fw::App> app_;
};

inline constexpr const char* local_index = "app://localhost/index.html";

}  // namespace kelmo::shell::testing
