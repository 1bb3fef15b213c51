// The machine's mounted disks and their space, for the system monitor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class DiskKind { hdd, ssd, unknown };

struct DiskFacts {
  std::string name;   // the volume's device name, raw bytes
  std::string mount;  // its mount point
  std::string file_system;
  DiskKind kind = DiskKind::unknown;
  std::int32_t unknown_kind = -1;  // the system's number when the kind is unknown
  std::uint64_t total = 0;
  std::uint64_t available = 0;
  bool removable = false;
};

// Every mounted disk-backed file system, in the system's mount order.
std::vector<DiskFacts> list_disks();

// The free bytes at `mount` now, or nothing when it cannot be read.
std::optional<std::uint64_t> available_space(const std::string& mount);

}  // namespace platform
