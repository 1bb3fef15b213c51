// The file-manager page commands, called by the dispatcher by name. Each
// reads its named arguments first (the framework refuses a missing or
// mistyped one), then passes the file-command gate, then does its work on
// the calling thread.
#pragma once

#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"

namespace kelmo::file_manager {

// {} -> {drives, places, sep}
fw::CommandResult fm_roots(const fw::Invoke& invoke);
// {path} -> {entries, parent, path}
fw::CommandResult fm_list(const fw::Invoke& invoke);
// {root, query, limit?} -> {complete, entries}
fw::CommandResult fm_search(const fw::Invoke& invoke);
// {path} -> FileEntry, with `contains` for a folder
fw::CommandResult fm_props(const fw::Invoke& invoke);
// {path} -> {data, kind, mime} | {kind} | {kind, text, truncated}
fw::CommandResult fm_preview(const fw::Invoke& invoke);
// {sources, dest} -> {done}
fw::CommandResult fm_copy(const fw::Invoke& invoke);
fw::CommandResult fm_move(const fw::Invoke& invoke);
// {path, name} -> {path}
fw::CommandResult fm_rename(const fw::Invoke& invoke);
// {path} -> {path}
fw::CommandResult fm_new_file(const fw::Invoke& invoke);
fw::CommandResult fm_mkdir(const fw::Invoke& invoke);
// {paths} -> {done}
fw::CommandResult fm_trash(const fw::Invoke& invoke);
// {path} -> null
fw::CommandResult fm_open(const fw::Invoke& invoke);

}  // namespace kelmo::file_manager
