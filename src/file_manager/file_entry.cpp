/*
 * Builds the record the page gets for one item from what the platform reports about it. An item is
 * examined first without following links and, if it is a link, once more through it; entry_facts
 * merges the two answers, entry_from_facts adds the texts read off the path, and to_json writes
 * the record. examine_listed stops at the merged facts, without name or path texts. Nothing here
 * keeps state between calls.
 */
#include "src/file_manager/file_entry.hpp"

#include "platform/path_rules.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {

nlohmann::json to_json(FileEntry entry) {
  // Keys go in already in their order, each placed at the end of the map;
  // a listing builds many of these, so no temporaries.
  nlohmann::json record(nlohmann::json::value_t::object);
  auto& keys = record.get_ref<nlohmann::json::object_t&>();
  // The end hint fits only while keys are put in ascending order, as below. A key out of order
  // would still land in its place, only more slowly; a key put twice would keep its first value.
  const auto put = [&keys](const char* key, nlohmann::json value) {
    keys.emplace_hint(keys.end(), key, std::move(value));
  };
  put("created", entry.created);
  put("dir", entry.dir);
  put("ext", std::move(entry.ext));
  put("hidden", entry.hidden);
  put("link", entry.link);
  put("modified", entry.modified);
  put("name", std::move(entry.name));
  put("path", std::move(entry.path));
  put("readonly", entry.readonly);
  put("size", entry.size);
  return record;
}

std::uint64_t unix_seconds(std::optional<platform::FileTime> time) {
  if (!time) return 0;
  const auto ticks = static_cast<std::int64_t>(*time);
  // Compared before subtracting, since a negative difference cast to unsigned would become a huge
  // time. The division drops the fraction: 25000000 ticks past the epoch give 2.
  if (ticks < platform::unix_epoch_file_time) return 0;
  return static_cast<std::uint64_t>(ticks - platform::unix_epoch_file_time) / 10000000;
}

EntryFacts entry_facts(const platform::FileFacts& own,
                       const std::optional<platform::FileFacts>& target) {
  // A link that cannot be followed is described by its own facts. One that leads to a folder gives
  // dir true, size 0 and link true, while its hidden attribute stays the link's own.
  const platform::FileFacts& facts = own.link && target ? *target : own;
  EntryFacts entry;
  entry.dir = facts.folder;
  entry.size = facts.folder ? 0 : facts.size;
  entry.created = unix_seconds(facts.created);
  entry.modified = unix_seconds(facts.modified);
  entry.readonly = facts.readonly;
  entry.link = own.link;
  entry.hidden_attribute = own.hidden;
  return entry;
}

FileEntry entry_from_facts(std::string path, const platform::FileFacts& own,
                           const std::optional<platform::FileFacts>& target) {
  const EntryFacts facts = entry_facts(own, target);
  FileEntry entry;
  // The replacement characters never stand in for a separator or a dot, so
  // the name and extension can be read off the text form of the path.
  entry.path = kelmo::text::lossy_utf8(std::move(path));
  // A view into entry.path, which must therefore stay unchanged until the last use below. Without
  // a final component the whole path serves as the name and the extension stays empty.
  const std::optional<std::string_view> final_name = platform::final_component(entry.path);
  entry.name = final_name ? std::string(*final_name) : entry.path;
  if (final_name) {
    if (const auto ext = platform::extension_of(*final_name))
      entry.ext = kelmo::text::lower_case(*ext);
  }
  entry.hidden = facts.hidden_attribute || (final_name && final_name->starts_with('.'));
  entry.link = facts.link;
  entry.dir = facts.dir;
  entry.size = facts.size;
  entry.created = facts.created;
  entry.modified = facts.modified;
  entry.readonly = facts.readonly;
  return entry;
}

std::optional<FileEntry> describe(const std::string& path) {
  const auto own = platform::examine(path, platform::Follow::no);
  if (!own) return std::nullopt;
  std::optional<platform::FileFacts> target;
  if (own->link) {
    // A failed second examination is no error: the broken link still gets a record.
    if (auto followed = platform::examine(path, platform::Follow::yes)) target = *followed;
  }
  return entry_from_facts(path, *own, target);
}

std::optional<nlohmann::json> entry_to_json(const std::string& path) {
  if (auto entry = describe(path)) return to_json(std::move(*entry));
  return std::nullopt;
}

bool path_exists(const std::string& path) {
  // False means that the examination failed for whatever reason, so a link whose target cannot be
  // reached counts as not there.
  return platform::examine(path, platform::Follow::yes).has_value();
}

std::optional<EntryFacts> examine_listed(const platform::FolderReader& folder,
                                         std::string_view name) {
  auto own = folder.examine(name, platform::Follow::no);
  if (!own) return std::nullopt;
  std::optional<platform::FileFacts> target;
  if (own->link) {
    if (auto followed = folder.examine(name, platform::Follow::yes)) target = *followed;
  }
  return entry_facts(*own, target);
}

bool listing_goes_before(int a_dir_rank, std::string_view a_lowered, int b_dir_rank,
                         std::string_view b_lowered) {
  // The higher rank wins before names are looked at: folder "zeta" goes before file "alpha". Names
  // equal once lowered, such as "A.txt" and "a.txt", go before each other in neither direction, as
  // a sort requires.
  if (a_dir_rank != b_dir_rank) return a_dir_rank > b_dir_rank;
  // std::string_view compares char_traits<char>, which orders as unsigned bytes.
  return a_lowered < b_lowered;
}

// Lowers both names anew on every comparison. A record without a boolean dir ranks 0 and goes
// last; one without a name counts as an empty name, first within its rank.
bool fm_entry_order(const nlohmann::json& a, const nlohmann::json& b) {
  const auto dir_rank = [](const nlohmann::json& entry) {
    const auto found = entry.find("dir");
    if (found == entry.end() || !found->is_boolean()) return 0;
    return found->get<bool>() ? 2 : 1;
  };
  const auto lowered_name = [](const nlohmann::json& entry) {
    const auto found = entry.find("name");
    if (found == entry.end() || !found->is_string()) return std::string();
    return kelmo::text::lower_case(found->get_ref<const std::string&>());
  };
  return listing_goes_before(dir_rank(a), lowered_name(a), dir_rank(b), lowered_name(b));
}

}  // namespace kelmo::file_manager
