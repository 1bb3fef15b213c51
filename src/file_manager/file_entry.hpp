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

nlohmann::json to_json(const FileEntry& entry);

// Whole seconds since 1970 of a file time; 0 for a missing time and for any
// time before 1970.
std::uint64_t unix_seconds(std::optional<platform::FileTime> time);

// The record of `path` from its own facts and, for a link whose target can
// be examined, the target's facts.
FileEntry entry_from_facts(std::string_view path, const platform::FileFacts& own,
                           const std::optional<platform::FileFacts>& target);

// The record of `path`, or nothing when the path cannot be examined.
std::optional<FileEntry> describe(const std::string& path);
std::optional<nlohmann::json> entry_to_json(const std::string& path);

// Whether `path` can be examined with links followed.
bool path_exists(const std::string& path);

// An open enumeration of one folder that answers the records of its entries.
class ListedFolder {
 public:
  ListedFolder(std::string folder_path, platform::FolderReader reader);
  const std::string& folder_path() const { return folder_path_; }
  platform::FolderReader& reader() { return reader_; }

 private:
  std::string folder_path_;
  platform::FolderReader reader_;
};

// The record of the next entry that can be examined, or nothing at the end.
std::optional<FileEntry> next_listed_entry(ListedFolder& folder);

// The listing order: folders first, then lower-cased names as UTF-8 bytes.
// `dir_rank` is 2 for a folder, 1 for a non-folder (0 when unknown).
bool listing_goes_before(int a_dir_rank, std::string_view a_lowered, int b_dir_rank,
                         std::string_view b_lowered);

// Whether the record `a` goes before `b` in a listing.
bool fm_entry_order(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace kelmo::file_manager
