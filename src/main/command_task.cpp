#include "src/main/command_task.hpp"

#include "framework/core/app.hpp"

namespace kelmo::shell {

void spawn_command(fw::Invoke&& invoke, fw::CommandResult (*body)(const fw::Invoke&)) {
  fw::App* app = invoke.app;
  app->runtime().spawn(
      [invoke = std::move(invoke), body]() mutable { invoke.resolver.answer(body(invoke)); });
}

}  // namespace kelmo::shell
