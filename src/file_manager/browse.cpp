#include "src/file_manager/browse.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_facts.hpp"
#include "platform/path_rules.hpp"
#include "platform/places.hpp"
#include "src/file_manager/file_entry.hpp"
#include "src/file_manager/parallel.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {
namespace {

// A record with the key it is sorted by, lower-cased once.
struct SortedEntry {
  FileEntry entry;
  std::string lowered_name;
};

// What a listing is sorted by, packed so that most comparisons stay within
// the key: the folder rank, then the first eight bytes of the lower-cased
// name (zero-padded, and names hold no zero byte), then the whole name.
struct SortKey {
  std::uint64_t folder_last;  // 0 for a folder, 1 for anything else
  std::uint64_t head;
  SortedEntry* entry;

  static SortKey of(SortedEntry& entry) {
    std::uint64_t head = 0;
    const std::string& name = entry.lowered_name;
    for (std::size_t i = 0; i < 8; ++i)
      head = head << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return {entry.entry.dir ? 0u : 1u, head, &entry};
  }

  friend bool operator<(const SortKey& a, const SortKey& b) {
    if (a.folder_last != b.folder_last) return a.folder_last < b.folder_last;
    if (a.head != b.head) return a.head < b.head;
    return listing_goes_before(1, a.entry->lowered_name, 1, b.entry->lowered_name);
  }
};

nlohmann::json parent_of(std::string_view path) {
  const auto parent = platform::parent_path(path);
  if (!parent) return nullptr;
  return kelmo::text::lossy_utf8(*parent);
}

bool is_folder(const std::string& path) {
  const auto facts = platform::examine(path, platform::Follow::yes);
  return facts && facts->folder;
}

}  // namespace

Result<nlohmann::json> list_folder(const std::string& path) {
  auto reader = platform::FolderReader::open(path);
  if (!reader) return std::unexpected(reader.error());
  std::vector<std::string> names;
  while (auto listed = reader->next()) names.push_back(std::move(listed->name));

  // Each entry is examined once; entries that cannot be are left out.
  std::vector<ListedFacts> facts(names.size());
  for_each_range(names.size(), [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) facts[i] = examine_listed(*reader, names[i]);
  });
  std::vector<SortedEntry> sorted;
  sorted.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!facts[i].own) continue;
    FileEntry entry =
        entry_from_facts(platform::join_path(path, names[i]), *facts[i].own, facts[i].target);
    std::string lowered = kelmo::text::lower_case(entry.name);
    sorted.push_back({std::move(entry), std::move(lowered)});
  }
  std::vector<SortKey> order;
  order.reserve(sorted.size());
  for (SortedEntry& entry : sorted) order.push_back(SortKey::of(entry));
  std::stable_sort(order.begin(), order.end());

  nlohmann::json entries = nlohmann::json::array();
  auto& records = entries.get_ref<nlohmann::json::array_t&>();
  records.reserve(order.size());
  for (const SortKey& key : order) records.push_back(to_json(std::move(key.entry->entry)));
  nlohmann::json listing(nlohmann::json::value_t::object);
  listing["entries"] = std::move(entries);  // an initializer list would copy them
  listing["parent"] = parent_of(path);
  listing["path"] = kelmo::text::lossy_utf8(path);
  return listing;
}

nlohmann::json list_roots() {
  const std::string home = platform::home_folder();
  nlohmann::json places = nlohmann::json::array({{{"id", "home"}, {"path", home}}});
  for (const platform::WellKnownFolder& known : platform::well_known_folders) {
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
