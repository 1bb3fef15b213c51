#include "src/update/update_commands.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#include "src/downloads/download_commands.hpp"
#include "src/downloads/download_slot.hpp"
#include "src/update/update_install.hpp"

namespace kelmo::update {
namespace {

using downloads::UpdateSlot;

constexpr std::chrono::milliseconds exit_delay{900};

}  // namespace

fw::CommandResult kelmo_update_begin(const fw::Invoke& invoke) {
  FW_TRY(path, downloads::begin_command<UpdateSlot>(invoke, downloads::update_folder_name));
  return path;
}

fw::CommandResult kelmo_update_chunk(const fw::Invoke& invoke) {
  FW_TRY(progress, downloads::chunk_command<UpdateSlot>(invoke));
  emit_update_progress(*invoke.app, {progress.received, progress.total,
                                     update_percent(progress.received, progress.total)});
  return progress.received;
}

fw::CommandResult kelmo_update_install(const fw::Invoke& invoke) {
  FW_TRY(slot, invoke.app->state<UpdateSlot>(invoke, "slot"));
  FW_TRY(path, start_update_installer(*slot));
  // The installer already runs and expects the application to leave; an
  // application that could not arrange that is broken beyond answering.
  try {
    std::thread(post_install_exit_thread, std::ref(*invoke.app)).detach();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "[kelmo-update] cannot start the exit thread: %s\n", error.what());
    std::abort();
  }
  return path;
}

void emit_update_progress(fw::App& app, const UpdateProgress& progress) {
  // The framework's events carry a JSON value, whose keys go out in byte
  // order; the payload text itself is written in its documented order.
  app.emit(update_progress_event, fw::EventPayload::parse(update_progress_json(progress)));
}

void post_install_exit_thread(fw::App& app) {
  std::this_thread::sleep_for(exit_delay);
  if (!app.request_exit(0)) std::exit(0);
}

}  // namespace kelmo::update
