/*
 * Answers the page's file commands by passing their arguments to the functions that do the work.
 * The handlers that take arguments read them first, then check the shared gate, and touch the file
 * system only after that. A new command must keep its gate check ahead of its call, since the
 * shown functions behind copying, moving and trashing do not check it themselves.
 */
#include "src/file_manager/fm_commands.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/args.hpp"
#include "src/file_manager/browse.hpp"
#include "src/file_manager/copy_move.hpp"
#include "src/file_manager/gate.hpp"
#include "src/file_manager/item_changes.hpp"
#include "src/file_manager/preview.hpp"
#include "src/file_manager/tree_walk.hpp"

namespace kelmo::file_manager {

fw::CommandResult fm_roots(const fw::Invoke&) {
  FW_TRY_VOID(file_manager_app_gate.check());
  return list_roots();
}

fw::CommandResult fm_list(const fw::Invoke& invoke) {
  FW_TRY(path, fw::arg<std::string>(invoke, "path"));
  FW_TRY_VOID(file_manager_app_gate.check());
  return list_folder(path);
}

fw::CommandResult fm_search(const fw::Invoke& invoke) {
  FW_TRY(root, fw::arg<std::string>(invoke, "root"));
  FW_TRY(query, fw::arg<std::string>(invoke, "query"));
  FW_TRY(limit, fw::opt_arg<std::uint64_t>(invoke, "limit"));
  FW_TRY_VOID(file_manager_app_gate.check());
  // Only a missing limit gets the default; a limit of 0 is passed on as 0. The entry cap is not
  // taken from the arguments. The parts pointer is lent, and the invoke keeps ownership.
  return search_names(root, query, limit.value_or(default_search_limit), search_entry_cap,
                      invoke.parts.get());
}

fw::CommandResult fm_props(const fw::Invoke& invoke) {
  FW_TRY(path, fw::arg<std::string>(invoke, "path"));
  FW_TRY_VOID(file_manager_app_gate.check());
  return describe_with_totals(path);
}

fw::CommandResult fm_preview(const fw::Invoke& invoke) {
  FW_TRY(path, fw::arg<std::string>(invoke, "path"));
  FW_TRY_VOID(file_manager_app_gate.check());
  return preview_file(path);
}

fw::CommandResult fm_copy(const fw::Invoke& invoke) {
  FW_TRY(sources, fw::arg<std::vector<std::string>>(invoke, "sources"));
  FW_TRY(dest, fw::arg<std::string>(invoke, "dest"));
  FW_TRY_VOID(file_manager_app_gate.check());
  return copy_items(sources, dest);
}

fw::CommandResult fm_move(const fw::Invoke& invoke) {
  FW_TRY(sources, fw::arg<std::vector<std::string>>(invoke, "sources"));
  FW_TRY(dest, fw::arg<std::string>(invoke, "dest"));
  FW_TRY_VOID(file_manager_app_gate.check());
  // Sources moved before a failure stay moved. An error can also come after a complete copy, when
  // only trashing the source failed, so the new item may already stand in the destination.
  return move_items(sources, dest);
}

fw::CommandResult fm_rename(const fw::Invoke& invoke) {
  FW_TRY(path, fw::arg<std::string>(invoke, "path"));
  FW_TRY(name, fw::arg<std::string>(invoke, "name"));
  FW_TRY_VOID(file_manager_app_gate.check());
  return rename_item(path, name);
}

fw::CommandResult fm_new_file(const fw::Invoke& invoke) {
  FW_TRY(path, fw::arg<std::string>(invoke, "path"));
  FW_TRY_VOID(file_manager_app_gate.check());
  return create_file(path);
}

fw::CommandResult fm_mkdir(const fw::Invoke& invoke) {
  FW_TRY(path, fw::arg<std::string>(invoke, "path"));
  FW_TRY_VOID(file_manager_app_gate.check());
  return create_folder(path);
}

fw::CommandResult fm_trash(const fw::Invoke& invoke) {
  FW_TRY(paths, fw::arg<std::vector<std::string>>(invoke, "paths"));
  FW_TRY_VOID(file_manager_app_gate.check());
  // All paths go in one call, and the count returned on success is the length of the list, so a
  // path given twice counts twice.
  return trash_items(paths);
}

fw::CommandResult fm_open(const fw::Invoke& invoke) {
  FW_TRY(path, fw::arg<std::string>(invoke, "path"));
  FW_TRY_VOID(file_manager_app_gate.check());
  return open_item(path);
}

}  // namespace kelmo::file_manager
