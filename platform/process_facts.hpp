// What the system tells about its running processes, one at a time, for the
// system monitor's process table. Texts are the system's raw bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ProcessStatus {
  idle,
  run,
  sleep,
  stop,
  zombie,
  tracing,
  dead,
  waking,
  wake_kill,
  parked,
  lock_blocked,
  disk_sleep,
  unknown,
};

// The slower facts, read only when asked for.
struct ProcessDetails {
  bool owner = false;         // the owning account
  bool command_line = false;  // the arguments
  bool executable = false;    // the executable's path
};

struct ProcessFacts {
  std::uint32_t pid = 0;
  std::optional<std::uint32_t> ppid;
  std::string name;
  ProcessStatus status = ProcessStatus::unknown;
  std::uint64_t cpu_milliseconds = 0;  // user and system time
  std::uint64_t start_time = 0;        // Unix seconds
  std::uint64_t memory = 0;            // resident bytes
  std::uint64_t virtual_memory = 0;    // bytes
  std::uint64_t read_bytes = 0;        // I/O counters since the process began
  std::uint64_t written_bytes = 0;
  // Present only when asked for and known.
  std::optional<std::uint32_t> owner;  // the owning account's identifier
  std::optional<std::string> executable;
  std::vector<std::string> arguments;
};

// The ids of every running process, in no promised order.
std::vector<std::uint32_t> running_process_ids();

// The facts of one process, or nothing when it is gone or cannot be read.
std::optional<ProcessFacts> read_process(std::uint32_t pid, ProcessDetails details);

}  // namespace platform
