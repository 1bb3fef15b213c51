// The self-update's page commands. The dispatcher calls these by name.
#pragma once

#include "framework/core/app.hpp"
#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"
#include "src/update/update_progress.hpp"

namespace kelmo::update {

// {filename: text, total: unsigned or null} -> the created file's path.
fw::CommandResult kelmo_update_begin(const fw::Invoke& invoke);
// {data: base64 text} -> bytes received so far; emits the progress event.
fw::CommandResult kelmo_update_chunk(const fw::Invoke& invoke);
// {} -> the installer's path; the application exits shortly after.
fw::CommandResult kelmo_update_install(const fw::Invoke& invoke);

// Sends "kelmo://update-progress" to every window.
void emit_update_progress(fw::App& app, const UpdateProgress& progress);

// Body of the thread started after the installer: waits 0.9 s, then asks
// the event loop to exit with code 0, or ends the process with code 0 when
// no loop is left to ask.
void post_install_exit_thread(fw::App& app);

}  // namespace kelmo::update
