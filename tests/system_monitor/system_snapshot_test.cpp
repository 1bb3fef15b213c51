/*
 * Checks the system snapshot from its arithmetic up to the live answer. Counter rates and network
 * rows are first tested with fixed numbers, then system_snapshot runs against this machine and is
 * compared with what the kernel says through sysconf, uname and /proc/cpuinfo. Values that change
 * from moment to moment are only held to ranges or to other values in the same answer. Rates need
 * two snapshots of one sampler, because each covers the time since the previous one.
 */
#include "src/system_monitor/system_snapshot.hpp"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "tests/support/child_process.hpp"

namespace kelmo::system_monitor {
namespace {

using nlohmann::json;

struct RateCase {
  std::uint64_t previous;
  std::uint64_t current;
  double interval;
  std::uint64_t rate;
};

class CounterRate : public ::testing::TestWithParam<RateCase> {};

// The growth is divided by the seconds and the fraction dropped: (3000 - 1000) / 2.0 = 1000, and
// 10 / 3.0 gives 3. A counter that went back gives 0. The largest counter over a millisecond would
// exceed 64 bits, so the rate stops at the maximum.
TEST_P(CounterRate, is_the_growth_per_second_and_never_wraps) {
  const RateCase& c = GetParam();
  EXPECT_EQ(counter_rate(c.previous, c.current, c.interval), c.rate);
}

INSTANTIATE_TEST_SUITE_P(Counters, CounterRate,
                         ::testing::Values(RateCase{1000, 3000, 2.0, 1000},
                                           RateCase{1000, 1000, 0.001, 0},
                                           RateCase{0, 7, 0.001, 7000}, RateCase{0, 10, 3.0, 3},
                                           // An interface reset: the counter went back.
                                           RateCase{5000, 10, 1.0, 0},
                                           RateCase{0, std::numeric_limits<std::uint64_t>::max(),
                                                    0.001,
                                                    std::numeric_limits<std::uint64_t>::max()}));

TEST(NetworkRow, carries_rates_totals_and_the_counters_as_they_are_now) {
  // Received: (4000 - 1000) / 1.5 = 2000 per second. The sent counter fell from 900 to 50, so its
  // rate is 0 while its total is still the current 50.
  json row = network_row(
      "eth0",
      {.received = 4000, .previous_received = 1000, .transmitted = 50, .previous_transmitted = 900},
      1.5);
  EXPECT_EQ(row, json({{"name", "eth0"},
                       {"rx_per_s", 2000},
                       {"rx_total", 4000},
                       {"tx_per_s", 0},
                       {"tx_total", 50},
                       {"virtual", false}}));
  // Position 1 is right after the opening brace, so "name" is the first key.
  EXPECT_EQ(row.dump().find("\"name\""), 1u) << "keys go out in byte order";
}

struct VirtualCase {
  std::string name;
  bool is_virtual;
};

class VirtualInterface : public ::testing::TestWithParam<VirtualCase> {};

// The two rules differ in letter case. The prefix must be spelled vEthernet exactly, so "vethernet
// (WSL)" is not virtual; "loopback" counts anywhere in the name and in any case, which is what
// makes "VETHERNET Loopback" virtual.
TEST_P(VirtualInterface, is_a_vethernet_prefix_or_loopback_in_any_case) {
  EXPECT_EQ(network_row(GetParam().name, {}, 1.0)["virtual"], GetParam().is_virtual);
}

INSTANTIATE_TEST_SUITE_P(Names, VirtualInterface,
                         ::testing::Values(VirtualCase{"vEthernet (Default Switch)", true},
                                           VirtualCase{"vEthernetanything", true},
                                           VirtualCase{"vethernet (WSL)", false},
                                           VirtualCase{"VETHERNET Loopback", true},
                                           VirtualCase{"Software LoopBack Interface 1", true},
                                           VirtualCase{"eth0", false}));

// Reads to the end of the stream instead of asking for a size, because files under /proc report a
// size of 0.
std::string whole_file(const char* path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class SnapshotOfThisMachine : public ::testing::Test {
 protected:
  // Built anew for each test, so no test's rates start from counters that another one read.
  SamplerState state{build_sampler_record()};
};

TEST_F(SnapshotOfThisMachine, has_every_part_in_the_shape_pages_read) {
  auto snapshot = system_snapshot(state);
  ASSERT_TRUE(snapshot.has_value()) << snapshot.error();
  const json& answer = *snapshot;
  std::vector<std::string> keys;
  // The keys come out sorted, so the expected list is alphabetical, and an additional part fails
  // the test as much as a missing one.
  for (const auto& [key, value] : answer.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"cpu", "disks", "load", "memory", "networks", "os",
                                            "processes", "temps"}));

  const json& cpu = answer["cpu"];
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  EXPECT_EQ(cpu["logical"], online);
  // Stops the test on a mismatch, since the average below divides by this number of cores.
  ASSERT_EQ(cpu["cores"].size(), static_cast<std::size_t>(online));
  EXPECT_TRUE(cpu["usage"].is_number());
  std::uint64_t sum = 0;
  for (const json& core : cpu["cores"]) {
    EXPECT_GE(core["usage"].get<double>(), 0.0);
    EXPECT_LE(core["usage"].get<double>(), 100.0);
    sum += core["mhz"].get<std::uint64_t>();
  }
  // The overall clock is the average of the cores, rounded down: 2400 and 2401 give 4801 / 2 =
  // 2400. Both sides come from one answer, so a clock that changes meanwhile does no harm.
  EXPECT_EQ(cpu["mhz"], sum / static_cast<std::uint64_t>(online));
  const std::string cpuinfo = whole_file("/proc/cpuinfo");
  // Not every processor architecture lists a model name or a clock in /proc/cpuinfo, so each is
  // required only where the kernel gives it.
  if (cpuinfo.find("model name") != std::string::npos) {
    EXPECT_NE(cpu["brand"], "");
  }
  if (cpuinfo.find("cpu MHz") != std::string::npos) {
    EXPECT_GT(cpu["mhz"].get<std::uint64_t>(), 0u);
  }

  const json& memory = answer["memory"];
  EXPECT_GT(memory["total"].get<std::uint64_t>(), 0u);
  // Exact although memory use keeps moving, because all three numbers belong to the same snapshot.
  EXPECT_EQ(memory["used"].get<std::uint64_t>(),
            memory["total"].get<std::uint64_t>() - memory["available"].get<std::uint64_t>());
  EXPECT_LE(memory["swap_used"].get<std::uint64_t>(), memory["swap_total"].get<std::uint64_t>());

  ASSERT_EQ(answer["load"].size(), 3u);
  for (const json& disk : answer["disks"]) {
    EXPECT_LE(disk["free"].get<std::uint64_t>(), disk["total"].get<std::uint64_t>());
    EXPECT_TRUE(disk["kind"] == "HDD" || disk["kind"] == "SSD" ||
                disk["kind"].get<std::string>().starts_with("Unknown("));
  }
  bool loopback_seen = false;
  // Linux gives each network namespace an interface called lo, so it can be expected even in a
  // container without a network.
  for (const json& row : answer["networks"]) loopback_seen |= row["name"] == "lo";
  EXPECT_TRUE(loopback_seen);

  utsname names{};
  ASSERT_EQ(::uname(&names), 0);
  const json& os = answer["os"];
  EXPECT_EQ(os["name"], names.sysname);
  EXPECT_EQ(os["kernel"], names.release);
  // The version text must hold the kernel release in parentheses after a space; release 6.1.0
  // would appear as " (6.1.0)".
  EXPECT_EQ(os["version"].get<std::string>().find(std::string(" (") + names.release + ")") !=
                std::string::npos,
            true);
  EXPECT_GT(os["uptime"].get<std::uint64_t>(), 0u);
  // Boot is a point in time in seconds since 1970, and this bound lies in 2001. A duration such as
  // the uptime, put here by mistake, would fall far below it.
  EXPECT_GT(os["boot"].get<std::uint64_t>(), 1'000'000'000u);
  for (const json& sensor : answer["temps"]) EXPECT_TRUE(sensor["label"].is_string());
}

TEST_F(SnapshotOfThisMachine, the_process_count_moves_only_with_a_process_refresh) {
  auto before = system_snapshot(state);
  ASSERT_TRUE(before.has_value());
  // One more process now exists, yet the count must stay, because a snapshot does not refresh the
  // process table.
  testing::ChildProcess child({"sleep", "30"});
  auto after = system_snapshot(state);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ((*after)["processes"], (*before)["processes"]);
}

// Returns a copy, so the row stays usable apart from its snapshot. Without an lo row the result is
// a JSON null, which the caller rules out with is_object.
json loopback_row(const json& snapshot) {
  for (const json& row : snapshot["networks"])
    if (row["name"] == "lo") return row;
  return nullptr;
}

TEST_F(SnapshotOfThisMachine, rates_cover_the_traffic_sent_since_the_previous_snapshot) {
  // Sets the starting point: the next snapshot's rates are measured from these counters.
  auto before = system_snapshot(state);
  ASSERT_TRUE(before.has_value());
  const json lo_before = loopback_row(*before);
  ASSERT_TRUE(lo_before.is_object());
  // A megabyte over the loopback interface, from one real socket to another.
  testing::ChildProcess sender({"python3", "-c",
                                "import socket\n"
                                "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen()\n"
                                "c = socket.create_connection(s.getsockname()); a, _ = s.accept()\n"
                                "c.sendall(b'x' * 1000000); c.close()\n"
                                "while a.recv(65536): pass\n"});
  // The script ends only after its reading side has seen the end of the stream, so by then the
  // whole megabyte has crossed the interface.
  ASSERT_TRUE(testing::eventually([&] { return sender.ended(); }));
  auto after = system_snapshot(state);
  ASSERT_TRUE(after.has_value());
  const json lo_after = loopback_row(*after);
  const auto grew =
      lo_after["rx_total"].get<std::uint64_t>() - lo_before["rx_total"].get<std::uint64_t>();
  // A lower bound, as packet headers and other programs' loopback traffic are counted too.
  EXPECT_GE(grew, 1'000'000u);
  // Only the sign is checked, because the value depends on how long the sender took.
  EXPECT_GT(lo_after["rx_per_s"].get<std::uint64_t>(), 0u);
}

}  // namespace
}  // namespace kelmo::system_monitor
