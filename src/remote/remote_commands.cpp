#include "src/remote/remote_commands.hpp"

#include <string>

#include "framework/core/app.hpp"
#include "framework/core/args.hpp"
#include "src/remote/remote_desktop.hpp"
#include "src/remote/remote_gate.hpp"

namespace kelmo::remote {
namespace {

// Runs `body` on the runtime and answers the call with its result; the
// body starts the engine or PowerShell and waits for it there.
template <class Body>
void spawn_task(fw::Invoke&& invoke, Body body) {
  fw::App* app = invoke.app;
  app->runtime().spawn(
      [invoke = std::move(invoke), body]() mutable { invoke.resolver.answer(body(invoke)); });
}

fw::CommandResult info_task(const fw::Invoke&) {
  FW_TRY_VOID(remote_desktop_app_gate.check());
  return remote_desktop_info(engine_places_here());
}

fw::CommandResult start_task(const fw::Invoke&) {
  FW_TRY_VOID(remote_desktop_app_gate.check());
  return start_engine_service(engine_places_here());
}

fw::CommandResult new_password_task(const fw::Invoke&) {
  FW_TRY_VOID(remote_desktop_app_gate.check());
  return new_engine_password(engine_places_here());
}

fw::CommandResult set_password_task(const fw::Invoke& invoke) {
  FW_TRY(password, fw::arg<std::string>(invoke, "password"));
  FW_TRY_VOID(remote_desktop_app_gate.check());
  return set_engine_password(engine_places_here(), password);
}

}  // namespace

void kelmo_rd_info(fw::Invoke&& invoke) { spawn_task(std::move(invoke), info_task); }

void kelmo_rd_start(fw::Invoke&& invoke) { spawn_task(std::move(invoke), start_task); }

void kelmo_rd_new_password(fw::Invoke&& invoke) {
  spawn_task(std::move(invoke), new_password_task);
}

void kelmo_rd_set_password(fw::Invoke&& invoke) {
  spawn_task(std::move(invoke), set_password_task);
}

}  // namespace kelmo::remote
