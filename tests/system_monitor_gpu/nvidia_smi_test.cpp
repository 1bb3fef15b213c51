#include "src/system_monitor/nvidia_smi.hpp"

#include <gtest/gtest.h>

#include "tests/support/stand_in_programs.hpp"

namespace kelmo::system_monitor {
namespace {

using nlohmann::json;

TEST(OutputLines, end_at_line_feeds_and_drop_the_carriage_return_before_them) {
  // An empty line in the middle is kept, and a last line without a line feed still counts. A final
  // line feed does not open another empty line.
  EXPECT_EQ(output_lines("a\r\nb\n\nc"), (std::vector<std::string_view>{"a", "b", "", "c"}));
  EXPECT_EQ(output_lines("a\n"), (std::vector<std::string_view>{"a"}));
  EXPECT_EQ(output_lines("a\rb\n"), (std::vector<std::string_view>{"a\rb"}));
  EXPECT_TRUE(output_lines("").empty());
}

TEST(NvidiaDevices, build_one_entry_per_full_line) {
  const auto devices = nvidia_devices(
      "0, NVIDIA GeForce RTX 3060, 37, 1024, 12288, 55, 551.23, 00000000:01:00.0, 4, 9\r\n");
  ASSERT_EQ(devices.size(), 1u);
  // The memory fields arrive in MiB and are stored in bytes, so 12288 becomes 12288 * 1048576 =
  // 12884901888. The one utilisation field, 37, serves both as util and as the 3D engine.
  EXPECT_EQ(devices[0],
            (json{{"id", "nv0"},
                  {"vendor", "nvidia"},
                  {"name", "NVIDIA GeForce RTX 3060"},
                  {"util", 37.0},
                  {"engines", {{"3D", 37.0}, {"VideoEncode", 4.0}, {"VideoDecode", 9.0}}},
                  {"ded_used", 1024.0 * 1048576},
                  {"ded_total", 12288.0 * 1048576},
                  {"temp", 55.0},
                  {"driver", "551.23"},
                  {"location", "00000000:01:00.0"}}));
}

TEST(NvidiaDevices, short_lines_lack_the_video_engines_and_shorter_ones_are_skipped) {
  // Eight fields are the minimum. The ninth and tenth fill the video engines, which are 0 when
  // missing, and anything after them is ignored. The error message has no commas and drops out by
  // the same rule.
  const auto devices = nvidia_devices(
      "0,A,1,1,2,30,d,p\n"    // 8 fields
      "1,B,1,1,2,30,d,p,7\n"  // 9 fields
      "2,C,1,1,2,30,d\n"      // 7 fields
      "NVIDIA-SMI has failed because it couldn't communicate with the NVIDIA driver.\n"
      "3,D,1,1,2,30,d,p,7,8,extra,fields\n");
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0]["engines"], (json{{"3D", 1.0}, {"VideoEncode", 0}, {"VideoDecode", 0}}));
  EXPECT_EQ(devices[1]["engines"], (json{{"3D", 1.0}, {"VideoEncode", 7.0}, {"VideoDecode", 0}}));
  // The id comes from the line's first field, not from its position: this is the third entry, yet
  // it is nv3.
  EXPECT_EQ(devices[2]["id"], "nv3");
  EXPECT_EQ(devices[2]["engines"], (json{{"3D", 1.0}, {"VideoEncode", 7.0}, {"VideoDecode", 8.0}}));
}

TEST(NvidiaDevices, odd_fields_take_their_defaults) {
  // A field that is no number becomes 0 for use and memory but null for the temperature, where 0
  // would look like a real reading.
  const auto devices = nvidia_devices(
      " 1 ,  Quadro  , [N/A], 1, [Not Supported], [N/A], 536.0 , 0:2:0 , [N/A], nan\n");
  ASSERT_EQ(devices.size(), 1u);
  const json& device = devices[0];
  EXPECT_EQ(device["id"], "nv1");
  EXPECT_EQ(device["name"], "Quadro");
  EXPECT_EQ(device["util"], 0);
  EXPECT_EQ(device["engines"]["3D"], 0);
  EXPECT_EQ(device["ded_used"], 1048576.0);
  EXPECT_EQ(device["ded_total"], 0);
  EXPECT_TRUE(device["temp"].is_null());
  EXPECT_EQ(device["driver"], "536.0");
  EXPECT_EQ(device["location"], "0:2:0");
  EXPECT_EQ(device["engines"]["VideoEncode"], 0);
  EXPECT_TRUE(device["engines"]["VideoDecode"].is_null());  // NaN is a number, but not finite
  EXPECT_FALSE(device.contains("shared_used"));
  EXPECT_FALSE(device.contains("driver_date"));
}

TEST(NvidiaProcesses, keep_each_process_highest_figure) {
  // Process 1234 appears with 10, 25 and 5, and the 25 wins whatever the row order or GPU. A dash
  // gives no entry at all, while -3 and nan are stored as 0. Rows with a bad id or without a
  // figure are skipped. The row for 666 is separated by a tab, a no-break space and an em space.
  json procs = json::object();
  merge_nvidia_processes(
      "# gpu        pid  type    sm   mem   enc   dec   command\n"
      "# Idx          #   C/G     %     %     %     %   name\n"
      "    0       1234     G    10     2     -     -   Xorg\n"
      "    1       1234     C    25     2     -     -   Xorg\n"
      "    0       1234     C     5     2     -     -   Xorg\n"
      "    0      +4321     C     7     0     0     0   app\r\n"
      "    0        999     G     -     -     -     -   idle\n"
      "    0        888     G    -3     0     0     0   odd\n"
      "    0        777     G   nan     0     0     0   odd\n"
      "    0        abc     G     9     0     0     0   bad-pid\n"
      "    0   4294967296   G     9     0     0     0   too-big\n"
      "    0\t666\xC2\xA0G\xE2\x80\x83"
      "12\n"
      "    0 555 G\n",
      procs);
  EXPECT_EQ(procs,
            (json{{"1234", 25.0}, {"4321", 7.0}, {"888", 0.0}, {"777", 0.0}, {"666", 12.0}}));
}

TEST(NvidiaProcesses, fold_into_figures_already_stored) {
  // The stored 40 outlasts the smaller 30, while a stored null gives way to any figure.
  json procs = {{"10", 40.0}, {"11", nullptr}};
  merge_nvidia_processes("0 10 G 30\n0 11 G 5\n", procs);
  EXPECT_EQ(procs, (json{{"10", 40.0}, {"11", 5.0}}));
}

TEST(QueryNvidia, asks_for_processes_only_when_a_device_was_found) {
  kelmo::testing::StandInPrograms tools(kelmo::testing::StandInPrograms::Rest::nothing);
  tools.add("nvidia-smi",
            "if [ \"$1\" = pmon ]; then printf '# gpu pid type sm\\n 0 42 C 17 0 0 0 x\\n';"
            " else printf '0, GPU A, 3, 1, 2, 40, 1.0, 0:1:0, 0, 0\\n'; fi");
  std::vector<json> gpus;
  json procs = json::object();
  query_nvidia(gpus, procs, {});
  ASSERT_EQ(gpus.size(), 1u);
  EXPECT_EQ(gpus[0]["name"], "GPU A");
  EXPECT_EQ(procs, (json{{"42", 17.0}}));
  // The order counts too: first the device query, then a single pmon sample.
  EXPECT_EQ(tools.calls("nvidia-smi"),
            (std::vector<std::vector<std::string>>{
                {std::string(nvidia_device_query), std::string(nvidia_device_format)},
                {"pmon", "-c", "1", "-s", "u"}}));
}

TEST(QueryNvidia, runs_once_when_no_device_is_listed) {
  kelmo::testing::StandInPrograms tools(kelmo::testing::StandInPrograms::Rest::nothing);
  // The program ends with status 0, so it is the lack of a usable device line that keeps the
  // process query from running.
  tools.add("nvidia-smi", 0, "No devices were found\n");
  std::vector<json> gpus;
  json procs = json::object();
  query_nvidia(gpus, procs, {});
  EXPECT_TRUE(gpus.empty());
  EXPECT_EQ(procs, json::object());
  EXPECT_EQ(tools.calls("nvidia-smi").size(), 1u);
}

TEST(QueryNvidia, changes_nothing_without_nvidia_smi) {
  kelmo::testing::StandInPrograms tools(kelmo::testing::StandInPrograms::Rest::nothing);
  std::vector<json> gpus;
  json procs = json::object();
  query_nvidia(gpus, procs, {});
  EXPECT_TRUE(gpus.empty());
  EXPECT_EQ(procs, json::object());
}

}  // namespace
}  // namespace kelmo::system_monitor
