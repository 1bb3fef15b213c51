#include "src/file_manager/tree_walk.hpp"

#include <utility>
#include <vector>

#include "platform/file_facts.hpp"
#include "platform/path_rules.hpp"
#include "src/file_manager/file_entry.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {
namespace {

// Both walks share one shape: a stack of folders still to read, the last
// folder pushed read first, each folder's entries handled in the order its
// enumeration yields them before any entry below it. `handle` answers
// false to end the walk.
template <class Handle>
void walk_tree(const std::string& root, Handle&& handle) {
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    const std::string folder_path = std::move(pending.back());
    pending.pop_back();
    auto reader = platform::FolderReader::open(folder_path);
    if (!reader) continue;
    while (auto listed = reader->next()) {
      if (!handle(folder_path, *reader, *listed, pending)) return;
    }
  }
}

// The enumeration's own word on whether an entry is a folder to walk into;
// only when it has none is the entry examined (never through a link).
bool is_walkable_folder(const platform::FolderReader& reader, const platform::FolderEntry& entry) {
  if (entry.kind != platform::EntryKind::unknown) return entry.kind == platform::EntryKind::folder;
  const auto facts = reader.examine(entry.name, platform::Follow::no);
  return facts && facts->folder;
}

}  // namespace

nlohmann::json search_names(const std::string& root, std::string_view query, std::uint64_t limit,
                            std::size_t entry_cap) {
  const std::string wanted = kelmo::text::lower_case(kelmo::text::lossy_utf8(query));
  nlohmann::json entries = nlohmann::json::array();
  std::uint64_t found = 0;
  std::size_t counted = 0;
  bool cap_hit = false;
  walk_tree(root, [&](const std::string& folder_path, const platform::FolderReader& reader,
                      const platform::FolderEntry& entry, std::vector<std::string>& pending) {
    if (counted == entry_cap) {
      cap_hit = true;
      return false;
    }
    ++counted;
    if (found == limit) return false;
    if (kelmo::text::lower_case(kelmo::text::lossy_utf8(entry.name)).find(wanted) !=
        std::string::npos) {
      if (auto record = describe(platform::join_path(folder_path, entry.name))) {
        entries.push_back(to_json(std::move(*record)));
        ++found;
      }
    }
    if (is_walkable_folder(reader, entry))
      pending.push_back(platform::join_path(folder_path, entry.name));
    return true;
  });
  nlohmann::json result(nlohmann::json::value_t::object);
  result["complete"] = !cap_hit && found < limit;
  result["entries"] = std::move(entries);  // an initializer list would copy them
  return result;
}

Result<nlohmann::json> describe_with_totals(const std::string& path, std::size_t entry_cap) {
  auto entry = entry_to_json(path);
  if (!entry) return std::unexpected(std::string(not_found_text));
  const auto followed = platform::examine(path, platform::Follow::yes);
  if (!followed || !followed->folder) return std::move(*entry);
  std::uint64_t bytes = 0, dirs = 0, files = 0;
  std::size_t counted = 0;
  walk_tree(path, [&](const std::string& folder_path, const platform::FolderReader& reader,
                      const platform::FolderEntry& listed, std::vector<std::string>& pending) {
    if (counted == entry_cap) return false;
    if (const auto own = reader.examine(listed.name, platform::Follow::no)) {
      if (own->folder) {
        ++dirs;
        pending.push_back(platform::join_path(folder_path, listed.name));
      } else {
        ++files;
        bytes += own->size;
      }
    }
    ++counted;
    return true;
  });
  (*entry)["contains"] = {{"bytes", bytes}, {"dirs", dirs}, {"files", files}};
  return std::move(*entry);
}

}  // namespace kelmo::file_manager
