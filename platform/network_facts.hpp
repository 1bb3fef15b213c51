// The network interfaces' traffic counters, for the system monitor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct InterfaceCounters {
  std::string name;
  std::uint64_t received = 0;  // bytes
  std::uint64_t transmitted = 0;
  std::uint64_t packets_received = 0;
  std::uint64_t packets_transmitted = 0;
  std::uint64_t errors_received = 0;
  std::uint64_t errors_transmitted = 0;
};

// Every interface the system lists, with its counters now.
std::vector<InterfaceCounters> read_interface_counters();

}  // namespace platform
