// The freedesktop.org trash through GIO, which writes the .trashinfo record
// that desktop file managers read to restore an item.
#include "platform/trash.hpp"

#include <gio/gio.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "glib_holders/holders.hpp"
#include "platform/os_error.hpp"
#include "platform/path_argument.hpp"
#include "platform/path_rules.hpp"

namespace platform {
namespace {

// The full form of `path`: relative paths against the working folder, the
// parent folder made canonical, the final name kept as it is.
std::expected<std::string, std::string> resolve(const std::string& path) {
  if (holds_nul(path)) return std::unexpected(std::string(nul_in_path_text));
  if (path.empty()) return std::unexpected(std::string("cannot trash an empty path"));
  const auto name = final_component(path);
  if (!name) return std::unexpected("cannot trash \"" + path + "\": it names no item of a folder");
  std::string parent(*parent_path(path));
  if (parent.empty()) parent = ".";
  char resolved[PATH_MAX];
  if (!realpath(parent.c_str(), resolved))
    return std::unexpected("cannot resolve the folder of \"" + path +
                           "\": " + last_os_error_text());
  return join_path(resolved, *name);
}

}  // namespace

std::expected<void, std::string> move_to_trash(const std::vector<std::string>& paths) {
  std::vector<std::string> resolved;
  resolved.reserve(paths.size());
  for (const std::string& path : paths) {
    auto full = resolve(path);
    if (!full) return std::unexpected(full.error());
    resolved.push_back(std::move(*full));
  }
  for (const std::string& path : resolved) {
    const kelmo::glib_holders::Object<GFile> file(g_file_new_for_path(path.c_str()));
    kelmo::glib_holders::Error error;
    if (!g_file_trash(file.get(), nullptr, error.out()))
      return std::unexpected("cannot trash \"" + path +
                             "\": " + error.message_or("unknown failure"));
  }
  return {};
}

}  // namespace platform
