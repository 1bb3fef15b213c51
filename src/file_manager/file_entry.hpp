// FileEntry, the record that describes one item of the file system to the
// page, and the functions every file command builds on: examining a path,
// listing a folder entry by entry, and the order of a listing.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_facts.hpp"

namespace kelmo::file_manager {

struct FileEntry {
  std::uint64_t created = 0;
  bool dir = false;
  std::string ext;
  bool hidden = false;
  bool link = false;
  std::uint64_t modified = 0;
  std::string name;
  std::string path;
  bool readonly = false;
  std::uint64_t size = 0;
};

nlohmann::json to_json(FileEntry entry);

// What a record takes from the examinations, without its texts: the
// describing facts (the target's for a link that can be followed) and the
// own facts' link and hidden attribute.
struct EntryFacts {
  std::uint64_t created = 0;
  std::uint64_t modified = 0;
  std::uint64_t size = 0;
  bool dir = false;
  bool link = false;
  bool readonly = false;
  bool hidden_attribute = false;
};

EntryFacts entry_facts(const platform::FileFacts& own,
                       const std::optional<platform::FileFacts>& target);

// Whole seconds since 1970 of a file time; 0 for a missing time and for any
// time before 1970.
std::uint64_t unix_seconds(std::optional<platform::FileTime> time);

// The record of `path` from its own facts and, for a link whose target can
// be examined, the target's facts.
FileEntry entry_from_facts(std::string path, const platform::FileFacts& own,
                           const std::optional<platform::FileFacts>& target);

// The record of `path`, or nothing when the path cannot be examined.
std::optional<FileEntry> describe(const std::string& path);
std::optional<nlohmann::json> entry_to_json(const std::string& path);

// Whether `path` can be examined with links followed.
bool path_exists(const std::string& path);

// Examines the entry `name` relative to the open folder: the same item as
// the folder's path joined with the name, without resolving that path
// again. Nothing when the entry cannot be examined at all.
std::optional<EntryFacts> examine_listed(const platform::FolderReader& folder,
                                         std::string_view name);

// The listing order: folders first, then lower-cased names as UTF-8 bytes.
// `dir_rank` is 2 for a folder, 1 for a non-folder (0 when unknown).
bool listing_goes_before(int a_dir_rank, std::string_view a_lowered, int b_dir_rank,
                         std::string_view b_lowered);

// Whether the record `a` goes before `b` in a listing.
bool fm_entry_order(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace kelmo::file_manager
