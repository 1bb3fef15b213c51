// Changing the file system: copying one file, creating files and folders,
// renaming, and reading a file's content. Every failure is the operating
// system's error text. None of these writes over an item that exists.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Why a device, pipe or socket is never copied: it could be read forever.
inline constexpr std::string_view special_file_text = "cannot copy a device, pipe or socket";

// Copies the file `source` (links followed) to the new file `target`: the
// content, the permissions and the last-write time. The copy takes the name
// `target` only once it is whole, and never over an item that is there (it
// fails then, as it does when `source` is no regular file: a device or a
// pipe could be read forever, and is never opened). After a failure no part
// of it is left.
std::expected<void, std::string> copy_file(const std::string& source, const std::string& target);

// An open folder that copies are written into, so that each file copied
// there does not look the folder up again.
class TargetFolder {
 public:
  static std::expected<TargetFolder, std::string> open(const std::string& path);
  TargetFolder(TargetFolder&&) noexcept;
  ~TargetFolder();
  int handle() const { return fd_; }

 private:
  explicit TargetFolder(int fd) : fd_(fd) {}
  int fd_;
};

// A copy written out whole but not yet under its name; dropped unpublished,
// it leaves nothing behind.
class PreparedCopy {
 public:
  PreparedCopy(PreparedCopy&&) noexcept;
  ~PreparedCopy();
  // Gives the copy its name, never over an item that took it meanwhile.
  std::expected<void, std::string> publish();

  struct Pending;
  explicit PreparedCopy(std::unique_ptr<Pending> pending);

 private:
  std::unique_ptr<Pending> pending_;
};

// The first half of copy_file: the content, permissions and last-write
// time of `source` written into `folder`, waiting for the name `name`.
// `folder` must stay open until the copy is published or dropped.
std::expected<PreparedCopy, std::string> prepare_copy(const std::string& source,
                                                      const TargetFolder& folder,
                                                      const std::string& name);

// Creates the folder `path` and any missing folders above it; a folder
// already there is accepted.
std::expected<void, std::string> create_folders(const std::string& path);

// Creates `path` as a new empty file; fails when something exists there.
std::expected<void, std::string> create_new_file(const std::string& path);

// Renames `source` to `target` on one volume; fails when `target` exists.
std::expected<void, std::string> rename_no_replace(const std::string& source,
                                                   const std::string& target);

// Reads the file at `path` (links followed) with one read request for at
// most `count` bytes; what that request delivers is the answer.
std::expected<std::string, std::string> read_once(const std::string& path, std::size_t count);

// Reads the file at `path` to its end, but never more than `limit` bytes:
// a longer file answers its first `limit` bytes.
std::expected<std::string, std::string> read_up_to(const std::string& path, std::size_t limit);

}  // namespace platform
