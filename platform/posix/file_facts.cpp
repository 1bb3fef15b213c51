/*
 * Examines file system items through statx and lists folders through readdir. Both public
 * examinations end in examine_at, differing in the folder that a relative path starts from, and
 * facts_of turns the answer into FileFacts. A FolderReader keeps its stream, end mark and error
 * text in one Handle, and next is next_name plus a copy of the name.
 */
#include "platform/file_facts.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.hpp"
#include "platform/path_argument.hpp"

namespace platform {
namespace {

// Counts from 1601 in 100 ns steps, dropping the remainder: 1 s and 500 ns after the 1970 epoch
// gives 10000000 + 5 + 116444736000000000 = 116444736010000005.
FileTime file_time_of(const struct statx_timestamp& stamp) {
  const std::int64_t ticks = static_cast<std::int64_t>(stamp.tv_sec) * 10000000 +
                             static_cast<std::int64_t>(stamp.tv_nsec / 100) + unix_epoch_file_time;
  return static_cast<FileTime>(ticks);
}

FileFacts facts_of(const struct statx& info) {
  FileFacts facts;
  // The type is a code within the masked bits, not one flag per kind, so it must be compared as a
  // whole.
  const mode_t type = info.stx_mode & S_IFMT;
  facts.link = type == S_IFLNK;
  facts.folder = type == S_IFDIR;
  facts.special = type == S_IFCHR || type == S_IFBLK || type == S_IFIFO || type == S_IFSOCK;
  facts.readonly = (info.stx_mode & S_IWUSR) == 0;
  facts.size = info.stx_size;
  // The mask in the answer tells whether the file system supplied a birth time; without that bit
  // the field means nothing.
  if (info.stx_mask & STATX_BTIME) facts.created = file_time_of(info.stx_btime);
  facts.modified = file_time_of(info.stx_mtime);
  // Packs both device numbers without overlap: major 8, minor 1 becomes 0x800000001.
  facts.identity.volume =
      (static_cast<std::uint64_t>(info.stx_dev_major) << 32) | info.stx_dev_minor;
  facts.identity.item = info.stx_ino;
  return facts;
}

std::expected<FileFacts, std::string> examine_at(int folder_fd, const char* path, Follow follow) {
  struct statx info {};
  const int flags = follow == Follow::no ? AT_SYMLINK_NOFOLLOW : 0;
  if (statx(folder_fd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
    return std::unexpected(last_os_error_text());
  return facts_of(info);
}

// Some file systems report no type and give DT_UNKNOWN; the entry must then be examined to learn
// its kind.
EntryKind kind_of(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return EntryKind::folder;
    case DT_LNK:
      return EntryKind::link;
    case DT_REG:
      return EntryKind::file;
    case DT_UNKNOWN:
      return EntryKind::unknown;
    default:
      return EntryKind::other;
  }
}

}  // namespace

std::expected<FileFacts, std::string> examine(const std::string& path, Follow follow) {
  if (auto ok = check_no_nul(path); !ok) return std::unexpected(ok.error());
  // statx of "" would examine nothing useful; the system's own answer is ENOENT.
  if (path.empty()) return std::unexpected(os_error_text(ENOENT));
  return examine_at(AT_FDCWD, path.c_str(), follow);
}

// Owns the directory stream and closes it when the last owner goes. The reader's special members
// are defined below this point because destroying the unique_ptr needs the complete type.
struct FolderReader::Handle {
  DIR* folder = nullptr;
  std::optional<std::string> failure;
  bool ended = false;
  ~Handle() {
    if (folder) closedir(folder);
  }
};

FolderReader::FolderReader(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
FolderReader::FolderReader(FolderReader&&) noexcept = default;
FolderReader& FolderReader::operator=(FolderReader&&) noexcept = default;
FolderReader::~FolderReader() = default;

std::expected<FolderReader, std::string> FolderReader::open(const std::string& path) {
  if (auto ok = check_no_nul(path); !ok) return std::unexpected(ok.error());
  auto handle = std::make_unique<Handle>();
  handle->folder = opendir(path.empty() ? "" : path.c_str());
  if (!handle->folder) return std::unexpected(last_os_error_text());
  return FolderReader(std::move(handle));
}

std::optional<FolderEntry> FolderReader::next() {
  EntryKind kind = EntryKind::unknown;
  const auto name = next_name(kind);
  if (!name) return std::nullopt;
  return FolderEntry{std::string(*name), kind};
}

std::optional<std::string_view> FolderReader::next_name(EntryKind& kind) {
  // A moved-from reader has no handle and reads as finished; once `ended` is set, the stream is
  // not read again.
  if (!handle_ || !handle_->folder || handle_->ended) return std::nullopt;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before each read.
    errno = 0;
    const dirent* entry = readdir(handle_->folder);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    kind = kind_of(entry->d_type);
    // The view points into the stream's own entry, which the next readdir may overwrite.
    return name;
  }
  if (errno != 0) handle_->failure = last_os_error_text();
  // The folder stays open: its entries can still be examined through it.
  handle_->ended = true;
  return std::nullopt;
}

const std::optional<std::string>& FolderReader::failure() const { return handle_->failure; }

// Resolves the name against the open folder's descriptor, so the folder's path is not looked up
// again and a rename of the folder does no harm.
std::expected<FileFacts, std::string> FolderReader::examine(std::string_view name,
                                                            Follow follow) const {
  if (!handle_ || !handle_->folder) return std::unexpected(os_error_text(EBADF));
  // A string_view need not end in NUL, which statx requires, hence the copy.
  const std::string name_text(name);
  return examine_at(dirfd(handle_->folder), name_text.c_str(), follow);
}

}  // namespace platform
