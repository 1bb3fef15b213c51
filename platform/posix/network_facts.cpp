/*
 * Reads the traffic and error totals of each network interface from /proc/net/dev, one entry per
 * line in file order. An unreadable file gives an empty list.
 */
#include "platform/network_facts.hpp"

#include "platform/posix/proc_files.hpp"

namespace platform {

std::vector<InterfaceCounters> read_interface_counters() {
  std::vector<InterfaceCounters> interfaces;
  auto text = posix::read_text_file("/proc/net/dev");
  if (!text) return interfaces;
  std::string_view rest(*text);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // "name: rx bytes packets errs drop fifo frame compressed multicast tx bytes packets errs ..."
    std::size_t colon = line.find(':');
    // The two heading lines of the file contain no colon, so this test also skips them.
    if (colon != std::string_view::npos) {
      auto names = posix::split_fields(line.substr(0, colon));
      auto fields = posix::split_fields(line.substr(colon + 1));
      if (names.size() == 1 && fields.size() >= 11) {
        auto number = [&](std::size_t at) { return posix::parse_unsigned(fields[at]).value_or(0); };
        InterfaceCounters counters;
        counters.name = std::string(names[0]);
        counters.received = number(0);
        counters.packets_received = number(1);
        counters.errors_received = number(2);
        // Eight receive columns come first, so the transmit columns start at index 8. The highest
        // index read is 10, hence the demand for at least 11 fields above.
        counters.transmitted = number(8);
        counters.packets_transmitted = number(9);
        counters.errors_transmitted = number(10);
        interfaces.push_back(std::move(counters));
      }
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return interfaces;
}

}  // namespace platform
