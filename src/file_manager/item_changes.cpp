#include "src/file_manager/item_changes.hpp"

#include "platform/default_application.hpp"
#include "platform/file_ops.hpp"
#include "platform/path_rules.hpp"
#include "src/file_manager/copy_move.hpp"
#include "src/file_manager/file_entry.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {
namespace {

nlohmann::json created_path(const std::string& path) {
  return nlohmann::json{{"path", kelmo::text::lossy_utf8(path)}};
}

}  // namespace

Result<nlohmann::json> rename_item(const std::string& path, std::string_view name) {
  if (name.empty() || name.find_first_of(invalid_name_characters) != std::string_view::npos)
    return std::unexpected(std::string(invalid_name_text));
  const std::string target = platform::with_final_component(path, name);
  if (path_exists(target)) return std::unexpected(std::string(name_taken_text));
  if (auto renamed = platform::rename_no_replace(path, target); !renamed)
    return std::unexpected(renamed.error());
  return created_path(target);
}

Result<nlohmann::json> create_file(const std::string& path) {
  const std::string target = free_target_name(path);
  if (path_exists(target)) return std::unexpected(std::string(no_free_name_text));
  if (auto made = platform::create_new_file(target); !made) return std::unexpected(made.error());
  return created_path(target);
}

Result<nlohmann::json> create_folder(const std::string& path) {
  const std::string target = free_target_name(path);
  if (auto made = platform::create_folders(target); !made) return std::unexpected(made.error());
  return created_path(target);
}

Result<nlohmann::json> open_item(const std::string& path) {
  if (auto opened = platform::open_with_default_application(path); !opened)
    return std::unexpected(opened.error());
  return nullptr;
}

}  // namespace kelmo::file_manager
