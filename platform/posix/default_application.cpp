// The default application through GIO, which reads the same desktop entries
// and mimeapps.list choices as the desktop's file manager, and starts the
// application itself: no opener program has to be installed.
#include "platform/default_application.hpp"

#include <gio/gio.h>

#include "platform/file_facts.hpp"
#include "platform/path_argument.hpp"
#include "platform/path_rules.hpp"

namespace platform {
namespace {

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

  g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
  g_autoptr(GError) error = nullptr;
  g_autoptr(GFileInfo) info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                G_FILE_QUERY_INFO_NONE, nullptr, &error);
  if (info == nullptr)
    return std::unexpected("cannot open " + quoted_name(path) + ": " + error->message);
  const char* type = g_file_info_get_content_type(info);
  if (type == nullptr) type = "application/octet-stream";

  g_autoptr(GAppInfo) application = g_app_info_get_default_for_type(type, FALSE);
  if (application == nullptr)
    return std::unexpected("no application is set to open " + quoted_name(path) + " (" + type +
                           ")");
  GList files{file, nullptr, nullptr};
  if (!g_app_info_launch(application, &files, nullptr, &error))
    return std::unexpected("cannot start " + std::string(g_app_info_get_name(application)) +
                           " for " + quoted_name(path) + ": " + error->message);
  return {};
}

}  // namespace platform
