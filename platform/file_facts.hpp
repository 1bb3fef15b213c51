// What the platform knows about one item of the file system: its kind, size,
// times and attributes, by one of two examinations (the item itself, or the
// final target of the links it is). Also the folder enumeration, which can
// examine its entries relative to the open folder.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A moment as a count of 100-nanosecond intervals since 1601-01-01 UTC, the
// form the commands work in on every platform. Read as signed, a moment
// before 1601 is negative.
using FileTime = std::uint64_t;

// The 1970-01-01 00:00:00 UTC epoch in FileTime units.
inline constexpr std::int64_t unix_epoch_file_time = 116444736000000000;

// Which volume and which item on it: two facts with the same identity are
// one item (used to recognise a folder met again through a link).
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t item = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileFacts {
  bool folder = false;    // a folder, and not a link
  bool link = false;      // a symbolic link (only an own examination can say so)
  bool hidden = false;    // the system's hidden attribute (POSIX has none)
  bool readonly = false;  // the owner may not write it
  bool special = false;   // a device, pipe or socket: neither file, folder nor link
  std::uint64_t size = 0;
  std::optional<FileTime> created;  // absent when the file system keeps no birth time
  FileTime modified = 0;
  FileIdentity identity;
};

enum class Follow { no, yes };

// Examines `path`: the item itself (Follow::no) or its final target.
// Fails with the operating system's error text.
std::expected<FileFacts, std::string> examine(const std::string& path, Follow follow);

// What the enumeration itself says of an entry's kind, without examining it:
// `file` is a plain file, `other` a device, pipe or socket.
enum class EntryKind { folder, link, file, other, unknown };

struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::unknown;
};

// An open enumeration of one folder. It never yields "." and "..".
class FolderReader {
 public:
  static std::expected<FolderReader, std::string> open(const std::string& path);

  FolderReader(FolderReader&&) noexcept;
  FolderReader& operator=(FolderReader&&) noexcept;
  ~FolderReader();

  // The next entry, or nothing once the folder has been read to its end
  // or reading it failed (then `failure` tells why).
  std::optional<FolderEntry> next();

  // The same without a string of its own for each entry: the name stays
  // valid until the next call.
  std::optional<std::string_view> next_name(EntryKind& kind);

  // The operating system's error text when the enumeration ended early.
  const std::optional<std::string>& failure() const;

  // Examines the entry `name` of this folder, also after the last entry
  // was read; safe from several threads at once.
  std::expected<FileFacts, std::string> examine(std::string_view name, Follow follow) const;

 private:
  struct Handle;
  explicit FolderReader(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace platform
