#include "platform/storage_facts.hpp"

#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

#include "platform/posix/proc_files.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Mount table fields write blanks, tabs, newlines and backslashes as \ooo.
bool is_octal(char c) { return c >= '0' && c <= '7'; }

std::string unescaped(std::string_view field) {
  std::string text;
  for (std::size_t at = 0; at < field.size(); ++at) {
    if (field[at] == '\\' && at + 3 < field.size() && is_octal(field[at + 1]) &&
        is_octal(field[at + 2]) && is_octal(field[at + 3])) {
      text += static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 +
                                (field[at + 3] - '0'));
      at += 3;
    } else {
      text += field[at];
    }
  }
  return text;
}

// The whole block device behind `device` in /sys/class/block: a partition's
// parent, or the device itself.
std::optional<fs::path> whole_block_device(const std::string& device) {
  std::error_code error;
  fs::path real = fs::canonical(device, error);
  if (error) return std::nullopt;
  fs::path entry = fs::canonical(fs::path("/sys/class/block") / real.filename(), error);
  if (error) return std::nullopt;
  if (fs::exists(entry / "partition", error)) return entry.parent_path();
  return entry;
}

void describe_device(const std::string& device, DiskFacts& disk) {
  auto block = whole_block_device(device);
  if (!block) return;
  auto rotational = posix::read_number_file((*block / "queue" / "rotational").string());
  if (rotational) disk.kind = *rotational == 1 ? DiskKind::hdd : DiskKind::ssd;
  disk.removable = posix::read_number_file((*block / "removable").string()).value_or(0) == 1;
}

struct Space {
  std::uint64_t total = 0;
  std::uint64_t available = 0;
};

std::optional<Space> space_at(const std::string& mount) {
  struct statvfs info {};
  if (::statvfs(mount.c_str(), &info) != 0) return std::nullopt;
  return Space{static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize,
               static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize};
}

}  // namespace

std::vector<DiskFacts> list_disks() {
  std::vector<DiskFacts> disks;
  auto text = posix::read_text_file("/proc/self/mounts");
  if (!text) return disks;
  std::string_view rest(*text);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    auto fields = posix::split_fields(rest.substr(0, end));
    if (fields.size() >= 3 && fields[0].starts_with("/dev/")) {
      DiskFacts disk;
      disk.name = unescaped(fields[0]);
      disk.mount = unescaped(fields[1]);
      disk.file_system = std::string(fields[2]);
      describe_device(disk.name, disk);
      if (auto space = space_at(disk.mount)) {
        disk.total = space->total;
        disk.available = space->available;
      }
      disks.push_back(std::move(disk));
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return disks;
}

std::optional<std::uint64_t> available_space(const std::string& mount) {
  auto space = space_at(mount);
  if (!space) return std::nullopt;
  return space->available;
}

}  // namespace platform
