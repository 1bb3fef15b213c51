#include "src/file_manager/browse.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_facts.hpp"
#include "platform/path_rules.hpp"
#include "platform/places.hpp"
#include "src/file_manager/file_entry.hpp"
#include "src/file_manager/text.hpp"

namespace kelmo::file_manager {
namespace {

// A record with the key it is sorted by, lower-cased once.
struct SortedEntry {
  FileEntry entry;
  std::string lowered_name;
};

struct WellKnownFolder {
  std::string_view id;
  std::string_view folder_name;
};

constexpr std::array<WellKnownFolder, 6> well_known_folders{{{"desktop", "Desktop"},
                                                             {"documents", "Documents"},
                                                             {"downloads", "Downloads"},
                                                             {"pictures", "Pictures"},
                                                             {"music", "Music"},
                                                             {"videos", "Videos"}}};

nlohmann::json parent_of(std::string_view path) {
  const auto parent = platform::parent_path(path);
  if (!parent) return nullptr;
  return utf8_lossy(*parent);
}

bool is_folder(const std::string& path) {
  const auto facts = platform::examine(path, platform::Follow::yes);
  return facts && facts->folder;
}

}  // namespace

Result<nlohmann::json> list_folder(const std::string& path) {
  auto reader = platform::FolderReader::open(path);
  if (!reader) return std::unexpected(reader.error());
  ListedFolder folder(path, std::move(*reader));
  std::vector<SortedEntry> sorted;
  while (auto entry = next_listed_entry(folder)) {
    std::string lowered = lower_case(entry->name);
    sorted.push_back({std::move(*entry), std::move(lowered)});
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const SortedEntry& a, const SortedEntry& b) {
    return listing_goes_before(a.entry.dir ? 2 : 1, a.lowered_name, b.entry.dir ? 2 : 1,
                               b.lowered_name);
  });
  nlohmann::json entries = nlohmann::json::array();
  entries.get_ref<nlohmann::json::array_t&>().reserve(sorted.size());
  for (const SortedEntry& item : sorted) entries.push_back(to_json(item.entry));
  return nlohmann::json{
      {"entries", std::move(entries)}, {"parent", parent_of(path)}, {"path", utf8_lossy(path)}};
}

nlohmann::json list_roots() {
  const std::string home = platform::home_folder();
  nlohmann::json places = nlohmann::json::array({{{"id", "home"}, {"path", home}}});
  for (const WellKnownFolder& known : well_known_folders) {
    const std::string candidate = platform::join_path(home, known.folder_name);
    if (is_folder(candidate)) places.push_back({{"id", known.id}, {"path", candidate}});
  }
  nlohmann::json drives = nlohmann::json::array();
  for (const std::string& root : platform::drive_roots())
    drives.push_back({{"name", root}, {"path", root}});
  return nlohmann::json{{"drives", std::move(drives)},
                        {"places", std::move(places)},
                        {"sep", std::string(1, platform::path_separator)}};
}

}  // namespace kelmo::file_manager
