// The app-store bridge's page commands, called by the dispatcher by name.
// The store page streams an installer into the app-store download slot,
// has it run silently, lists the installed platform programs and starts
// them.
#pragma once

#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"

namespace kelmo::fendal {

// {filename: text, total: unsigned or null} -> the created file's path.
fw::CommandResult kelmo_fendal_begin(const fw::Invoke& invoke);
// {data: base64 text} -> bytes received so far.
fw::CommandResult kelmo_fendal_chunk(const fw::Invoke& invoke);
// {} -> null; drops the download and deletes its file.
fw::CommandResult kelmo_fendal_cancel(const fw::Invoke& invoke);
// {path: text} -> null once the program is started.
fw::CommandResult kelmo_fendal_launch(const fw::Invoke& invoke);

// Task commands: they return at once and answer through the call's
// resolver when their work on the blocking pool is done.
// {kind: text or null} -> {"exit": the installer's exit code}.
void kelmo_fendal_install(fw::Invoke&& invoke);
// {} -> the installed platform programs.
void kelmo_fendal_installed(fw::Invoke&& invoke);

}  // namespace kelmo::fendal
