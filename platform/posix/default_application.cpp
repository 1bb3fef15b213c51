// The default application through GIO, which reads the same desktop entries
// and mimeapps.list choices as the desktop's file manager, and starts the
// application itself: no opener program has to be installed.
#include "platform/default_application.hpp"

#include <gio/gio.h>

#include "glib_holders/holders.hpp"
#include "platform/file_facts.hpp"
#include "platform/path_argument.hpp"
#include "platform/path_rules.hpp"

namespace platform {
namespace {

using kelmo::glib_holders::Error;
using kelmo::glib_holders::Object;

// The item as the texts name it: its own name, or the whole path when it has
// none (a root).
std::string quoted_name(const std::string& path) {
  const auto name = final_component(path);
  return "\"" + std::string(name && !name->empty() ? *name : path) + "\"";
}

}  // namespace

std::expected<void, std::string> open_with_default_application(const std::string& path) {
  if (auto ok = check_no_nul(path); !ok) return ok;
  if (auto facts = examine(path, Follow::yes); !facts)
    return std::unexpected("cannot open " + quoted_name(path) + ": " + facts.error());

  const Object<GFile> file(g_file_new_for_path(path.c_str()));
  Error error;
  const Object<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                 G_FILE_QUERY_INFO_NONE, nullptr, error.out()));
  if (!info)
    return std::unexpected("cannot open " + quoted_name(path) + ": " +
                           error.message_or("unknown failure"));
  const char* type = g_file_info_get_content_type(info.get());
  if (type == nullptr) type = "application/octet-stream";

  const Object<GAppInfo> application(g_app_info_get_default_for_type(type, FALSE));
  if (!application)
    return std::unexpected("no application is set to open " + quoted_name(path) + " (" + type +
                           ")");
  GList files{file.get(), nullptr, nullptr};
  if (!g_app_info_launch(application.get(), &files, nullptr, error.out()))
    return std::unexpected("cannot start " + std::string(g_app_info_get_name(application.get())) +
                           " for " + quoted_name(path) + ": " +
                           error.message_or("unknown failure"));
  return {};
}

}  // namespace platform
