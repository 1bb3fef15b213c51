#include "src/fendal/fendal_commands.hpp"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "framework/core/app.hpp"
#include "src/downloads/download_commands.hpp"
#include "src/downloads/download_slot.hpp"
#include "src/fendal/fendal_install.hpp"
#include "src/fendal/fendal_launch.hpp"
#include "src/fendal/installed_programs.hpp"

namespace kelmo::fendal {
namespace {

using downloads::FendalSlot;

constexpr std::string_view job_failed_prefix = "background job failed: ";

// Runs `job` on the blocking pool. A job that throws has failed; the call
// is then answered with that failure instead of leaving the page waiting.
template <class Job>
fw::CommandResult run_blocking_job(fw::App& app, Job job) {
  return app.runtime().run_blocking([job = std::move(job)]() -> fw::CommandResult {
    try {
      return job();
    } catch (const std::exception& error) {
      return fw::fail(std::string(job_failed_prefix) + error.what());
    }
  });
}

// Runs the body as a task of the runtime and answers the call with it.
template <class Body>
void spawn_task(fw::Invoke&& invoke, Body body) {
  fw::App& app = *invoke.app;
  app.runtime().spawn([invoke = std::move(invoke), body = std::move(body)]() mutable {
    invoke.resolver.answer(body(invoke));
  });
}

fw::CommandResult install_body(const fw::Invoke& invoke) {
  FW_TRY(slot, invoke.app->state<FendalSlot>(invoke, "slot"));
  // The kind is accepted for the store page's sake; the file's own name
  // decides how it is installed.
  FW_TRY(kind, fw::opt_arg<std::string>(invoke, "kind"));
  static_cast<void>(kind);
  FW_TRY(file, take_complete_download(*slot));
  return run_blocking_job(*invoke.app, [file] { return run_app_installer(file); });
}

fw::CommandResult installed_body(const fw::Invoke& invoke) {
  return run_blocking_job(*invoke.app,
                          []() -> fw::CommandResult { return list_installed_programs(); });
}

}  // namespace

fw::CommandResult kelmo_fendal_begin(const fw::Invoke& invoke) {
  FW_TRY(path, downloads::begin_command<FendalSlot>(invoke, downloads::fendal_folder_name));
  return path;
}

fw::CommandResult kelmo_fendal_chunk(const fw::Invoke& invoke) {
  FW_TRY(progress, downloads::chunk_command<FendalSlot>(invoke));
  return progress.received;
}

fw::CommandResult kelmo_fendal_cancel(const fw::Invoke& invoke) {
  FW_TRY(slot, invoke.app->state<FendalSlot>(invoke, "slot"));
  FW_TRY_VOID(cancel_download(*slot));
  return nullptr;
}

fw::CommandResult kelmo_fendal_launch(const fw::Invoke& invoke) {
  FW_TRY(path, fw::arg<std::string>(invoke, "path"));
  FW_TRY_VOID(launch_kelmo_program(path));
  return nullptr;
}

void kelmo_fendal_install(fw::Invoke&& invoke) { spawn_task(std::move(invoke), install_body); }

void kelmo_fendal_installed(fw::Invoke&& invoke) { spawn_task(std::move(invoke), installed_body); }

}  // namespace kelmo::fendal
