// The program's entry: the application description, the app identity, the
// sign-in switches, the webview's environment, the start address and the
// display name; then the application runs until it exits.
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/app.hpp"
#include "manifest/assets/asset_store.hpp"
#include "manifest/generated_context.hpp"
#include "platform/app_identity.hpp"
#include "platform/big_stack_thread.hpp"
#include "platform/environment.hpp"
#include "src/main/backend_choice.hpp"
#include "src/main/dispatcher.hpp"
#include "src/main/fatal.hpp"
#include "src/main/log_line.hpp"
#include "src/main/panel.hpp"
#include "src/main/splash_watchdog.hpp"
#include "src/main/startup_hook.hpp"
#include "src/signin/signin_commands.hpp"

namespace {

constexpr std::size_t description_stack_bytes = 8 * 1024 * 1024;
constexpr int description_failed_exit_code = 101;

// Building the description walks large tables; it gets a big stack.
std::optional<fw::AppDescription> build_context_on_big_stack() {
  std::optional<fw::AppDescription> description;
  std::string failure;
  const auto started = platform::run_on_big_stack(description_stack_bytes, [&] {
    try {
      description = kelmo::generated_context(std::make_shared<kelmo::AssetStore>());
    } catch (const std::exception& error) {
      failure = error.what();
    } catch (...) {
      failure = "an unknown failure";
    }
  });
  if (!started) kelmo::shell::fatal_stop("unable to create thread with 8MiB stack");
  if (!description)
    kelmo::shell::write_log_line(
        "the generated application description failed while it was "
        "being created: " +
        failure);
  return description;
}

void set_env_one(const char* name) {
  if (auto set = platform::set_env_if_absent(name, "1"); !set)
    kelmo::shell::fatal_stop(std::string("failed to set environment variable ") + name + ": " +
                             set.error());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelmo::shell;
  std::vector<std::string> arguments(argv, argv + argc);

  std::optional<fw::AppDescription> description = build_context_on_big_stack();
  if (!description) return description_failed_exit_code;

  platform::set_app_identity(description->config.identifier);

  // The sign-in switches make the program a small command-line tool.
  if (auto exit_code = kelmo::signin::run_signin_switch(arguments, std::cout, std::cerr))
    return *exit_code;

  set_env_one("WEBKIT_DISABLE_DMABUF_RENDERER");
  set_env_one("WEBKIT_DISABLE_COMPOSITING_MODE");

  std::unique_ptr<fw::Backend> backend = make_backend(arguments);
  StartupArgs startup{.title = app_display_name(), .start_url = choose_start_address(arguments)};

  fw::App app(*std::move(description), std::move(backend));
  app.set_command_dispatcher(command_dispatcher);
  bool loop_started = false;
  const int exit_code = app.run([&loop_started, startup = std::move(startup)](fw::App& running) {
    loop_started = true;
    if (auto ready = startup_hook(running, startup); !ready)
      fatal_stop("Failed to setup app: " + ready.error());
  });
  // A backend that cannot start (no display) returns before any setup.
  if (!loop_started)
    fatal_stop("error while running kelmo desktop shell: the event loop did not start");
  stop_splash_watchdog(app);
  return exit_code;
}
