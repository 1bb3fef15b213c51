#include "src/remote/remote_commands.hpp"

#include <string>

#include "framework/core/app.hpp"
#include "framework/core/args.hpp"
#include "src/remote/remote_gate.hpp"

namespace kelmo::remote {
namespace {

fw::CommandResult past_the_arguments() {
  FW_TRY_VOID(require_remote_desktop_app());
  return fw::fail(std::string(remote_desktop_not_built_text));
}

fw::CommandResult set_password_task(const fw::Invoke& invoke) {
  FW_TRY_VOID(fw::arg<std::string>(invoke, "password"));
  return past_the_arguments();
}

// Runs `body` on the runtime and answers the call with its result.
template <class Body>
void spawn_task(fw::Invoke&& invoke, Body body) {
  fw::App* app = invoke.app;
  app->runtime().spawn(
      [invoke = std::move(invoke), body]() mutable { invoke.resolver.answer(body(invoke)); });
}

}  // namespace

void kelmo_rd_info(fw::Invoke&& invoke) {
  spawn_task(std::move(invoke), [](const fw::Invoke&) { return past_the_arguments(); });
}

void kelmo_rd_start(fw::Invoke&& invoke) {
  spawn_task(std::move(invoke), [](const fw::Invoke&) { return past_the_arguments(); });
}

void kelmo_rd_new_password(fw::Invoke&& invoke) {
  spawn_task(std::move(invoke), [](const fw::Invoke&) { return past_the_arguments(); });
}

void kelmo_rd_set_password(fw::Invoke&& invoke) {
  spawn_task(std::move(invoke), set_password_task);
}

}  // namespace kelmo::remote
