#include "src/system_monitor/gpu_counters.hpp"

#include <gtest/gtest.h>

#include "tests/support/stand_in_programs.hpp"

namespace kelmo::system_monitor {
namespace {

using nlohmann::json;

// The default machine memory. Half of it, 8589934592 bytes, is what the tests expect as an
// adapter's shared_total.
constexpr std::uint64_t sixteen_gib = 16ull << 30;

// The use is taken as json, not as a number, so that a test can also pass a value of the wrong
// type, such as the text "45".
json engine(const std::string& name, json use) {
  return {{"Name", name}, {"UtilizationPercentage", std::move(use)}};
}

// Engine instances are named by process, adapter and engine type.
std::string engine_name(const std::string& pid, const std::string& luid, const std::string& type) {
  // For example pid_8_luid_0x0_0xA_phys_0_eng_0_engtype_3D. The adapter key is what stands between
  // "luid_" and "_phys_", so it may hold an underscore itself, as 0x0_0xA does.
  return "pid_" + pid + "_luid_" + luid + "_phys_0_eng_0_engtype_" + type;
}

// Holds the two values that the merge changes in place. procs starts as an empty object because a
// default json is null, which would not compare equal to an object.
struct Merge {
  std::vector<json> gpus;
  json procs = json::object();

  // Whatever gpus and procs hold at the call counts as already gathered, so a test must fill them
  // first. The total is the machine's memory in bytes.
  Merge& with(const json& report, std::uint64_t total = sixteen_gib) {
    merge_gpu_counter_report(report, gpus, procs, total);
    return *this;
  }
};

// Has no shared_used, shared_total or driver_date on purpose: a comparison with this entry then
// shows whether a merge has added anything to it.
json nvidia_entry(const std::string& name) {
  return {{"id", "nv0"},
          {"vendor", "nvidia"},
          {"name", name},
          {"util", 5.0},
          {"engines", {{"3D", 5.0}, {"VideoEncode", 1.0}, {"VideoDecode", 2.0}}},
          {"ded_used", 1.0},
          {"ded_total", 2.0},
          {"temp", 40.0},
          {"driver", "d"},
          {"location", "l"}};
}

TEST(GpuCounters, an_adapter_without_a_matching_device_becomes_a_windows_entry) {
  // The 3D rows add up to 70 + 50 = 120 and are capped at 100, and util takes the busiest type, so
  // 100 and not 103. The two memory rows differ only in their phys number and are summed for one
  // adapter: 1000 + 24 = 1024. A SharedUsage given as text still counts, unlike a utilisation or
  // an AdapterRAM given as text.
  const json report = {
      {"e",
       {engine(engine_name("8", "0x0_0xA", "3D"), 70),
        engine(engine_name("9", "0x0_0xA", "3D"), 50),
        engine(engine_name("8", "0x0_0xA", "Copy"), 3)}},
      {"m",
       {{{"Name", "luid_0x0_0xA_phys_0"}, {"DedicatedUsage", 1000}, {"SharedUsage", "2000"}},
        {{"Name", "luid_0x0_0xA_phys_1"}, {"DedicatedUsage", 24}, {"SharedUsage", 0}}}},
      {"v",
       {{{"Name", "Intel(R) UHD Graphics 620"},
         {"DriverVersion", "31.0.101"},
         {"DriverDate", "2023-04-05"},
         {"AdapterRAM", 1073741824},
         {"PNPDeviceID", "PCI\\VEN_8086"}}}}};
  Merge merge;
  merge.with(report);
  ASSERT_EQ(merge.gpus.size(), 1u);
  EXPECT_EQ(merge.gpus[0], (json{{"id", "0x0_0xA"},
                                 {"vendor", "windows"},
                                 {"name", "Intel(R) UHD Graphics 620"},
                                 {"util", 100.0},
                                 {"engines", {{"3D", 100.0}, {"Copy", 3.0}}},
                                 {"ded_used", 1024.0},
                                 {"ded_total", 1073741824.0},
                                 {"shared_used", 2000.0},
                                 {"shared_total", 8589934592.0},
                                 {"temp", nullptr},
                                 {"driver", "31.0.101"},
                                 {"driver_date", "2023-04-05"},
                                 {"location", "PCI\\VEN_8086"}}));
  // Process 8 gets 70, its highest engine type, and not 73, the sum of 3D and Copy.
  EXPECT_EQ(merge.procs, (json{{"8", 70.0}, {"9", 50.0}}));
}

TEST(GpuCounters, a_process_gets_its_busiest_engine_type_summed_over_adapters) {
  // Process 1 has 30 + 40 = 70 for 3D over two adapters. Process 2 keeps the larger of 20 and 35.
  // Process 3 reaches 150 and is capped at 100. The id "+4" is stored as "4", and a negative use
  // becomes 0.
  const json report = {
      {"e",
       {engine(engine_name("1", "A", "3D"), 30), engine(engine_name("1", "B", "3D"), 40),
        engine(engine_name("2", "A", "3D"), 20), engine(engine_name("2", "A", "VideoDecode"), 35),
        engine(engine_name("3", "A", "3D"), 50), engine(engine_name("3", "A", "3D"), 50),
        engine(engine_name("3", "B", "3D"), 50), engine(engine_name("+4", "A", "3D"), 6),
        engine(engine_name("5", "A", "3D"), -8)}}};
  Merge merge;
  merge.procs = {{"1", 12.0}, {"77", 9.0}};  // as the NVIDIA process query left them
  merge.with(report);
  // The figure 12 stored earlier for process 1 is replaced, not added to. Process 77 does not
  // occur in the report and keeps its 9.
  EXPECT_EQ(merge.procs,
            (json{{"1", 70.0}, {"2", 35.0}, {"3", 100.0}, {"4", 6.0}, {"5", 0.0}, {"77", 9.0}}));
}

TEST(GpuCounters, odd_engine_rows_take_their_defaults) {
  const json report = {
      {"e",
       {engine("pid_5_phys_0_eng_0_engtype_3D", 90),    // no adapter key: ignored entirely
        engine("pid_6_luid_K_phys_0_eng_0", 10),        // no engine type: "Other"
        engine(engine_name("7", "K", "3D"), "45"),      // a utilisation as text counts 0
        engine("pid__luid_K_phys_0_engtype_Copy", 4),   // no process id in the name
        {{"Name", 17}, {"UtilizationPercentage", 80}},  // a name that is no text
        json("not a row"),
        // Markers that come twice: each part ends where the marker comes again.
        engine("x_luid_K_phys_0_luid_Z_engtype_Copy_engtype_more", 1)}}};
  Merge merge;
  merge.with(report);
  ASSERT_EQ(merge.gpus.size(), 1u);
  EXPECT_EQ(merge.gpus[0]["id"], "K");
  // "Copy_" is a type of its own, as the text up to the second marker includes the underscore.
  // Rows without a process id still count towards the adapter's engines, though they leave no
  // trace in procs.
  EXPECT_EQ(merge.gpus[0]["engines"],
            (json{{"Other", 10.0}, {"3D", 0.0}, {"Copy_", 1.0}, {"Copy", 4.0}}));
  EXPECT_EQ(merge.procs, (json{{"6", 10.0}, {"7", 0.0}}));
}

TEST(GpuCounters, controllers_pair_with_adapters_in_order_skipping_the_basic_render_driver) {
  // The render driver is dropped before the pairing, so "First" goes to A, the controller named 5
  // to B, and nothing is left for C. The second row of A adds to the existing adapter and does not
  // take up another controller.
  const json report = {
      {"e",
       {engine(engine_name("1", "A", "3D"), 1), engine(engine_name("1", "B", "3D"), 2),
        engine(engine_name("1", "A", "Copy"), 3), engine(engine_name("1", "C", "3D"), 4)}},
      {"v",
       {
           {{"Name", "Microsoft Basic Render Driver"}},
           {{"Name", "First"}},
           {{"Name", 5}},
       }}};
  Merge merge;
  merge.with(report, 0);
  ASSERT_EQ(merge.gpus.size(), 3u);
  EXPECT_EQ(merge.gpus[0]["id"], "A");
  EXPECT_EQ(merge.gpus[0]["name"], "First");
  // The larger of 3D at 1 and Copy at 3, not their sum.
  EXPECT_EQ(merge.gpus[0]["util"], 3.0);
  EXPECT_EQ(merge.gpus[1]["id"], "B");
  EXPECT_EQ(merge.gpus[1]["name"], "GPU");  // a name that is no text
  // More adapters than controllers: the rest have no controller facts.
  const json& extra = merge.gpus[2];
  EXPECT_EQ(extra["id"], "C");
  EXPECT_EQ(extra["name"], "GPU");
  EXPECT_EQ(extra["ded_total"], 0);
  EXPECT_EQ(extra["ded_used"], 0);
  EXPECT_EQ(extra["shared_used"], 0);
  EXPECT_EQ(extra["shared_total"], 0);
  EXPECT_TRUE(extra["driver"].is_null());
  EXPECT_TRUE(extra["driver_date"].is_null());
  EXPECT_TRUE(extra["location"].is_null());
}

TEST(GpuCounters, a_single_controller_object_reads_as_one_controller) {
  // PowerShell's ConvertTo-Json can write a single item as a bare object instead of a list of one,
  // so both "e" and "v" must be accepted in that form.
  const json report = {{"e", engine(engine_name("1", "A", "3D"), 1)},
                       {"v", {{"Name", "Only"}, {"AdapterRAM", "4096"}, {"DriverDate", nullptr}}}};
  Merge merge;
  merge.with(report);
  ASSERT_EQ(merge.gpus.size(), 1u);
  EXPECT_EQ(merge.gpus[0]["name"], "Only");
  EXPECT_EQ(merge.gpus[0]["ded_total"], 0);  // AdapterRAM as text counts 0
  EXPECT_TRUE(merge.gpus[0]["driver_date"].is_null());
}

TEST(GpuCounters, a_controller_named_like_an_nvidia_device_enriches_its_entry) {
  const json report = {
      {"e",
       {engine(engine_name("1", "N", "3D"), 60), engine(engine_name("1", "N", "VideoEncode"), 7),
        engine(engine_name("1", "I", "3D"), 9)}},
      {"m", {{{"Name", "luid_N_phys_0"}, {"DedicatedUsage", 5}, {"SharedUsage", 300}}}},
      {"v", {{{"Name", "RTX"}}, {{"Name", "Intel"}}}}};
  Merge merge;
  merge.gpus = {nvidia_entry("RTX"), nvidia_entry("Other NVIDIA")};
  merge.with(report);
  ASSERT_EQ(merge.gpus.size(), 3u);
  // Starting from the unchanged entry makes the comparison cover what must survive: util stays 5
  // although the counters say 60, and ded_used stays 1 although they say 5. The engines are
  // replaced as a whole, so VideoDecode disappears.
  json enriched = nvidia_entry("RTX");
  enriched["engines"] = {{"3D", 60.0}, {"VideoEncode", 7.0}};
  enriched["shared_used"] = 300.0;
  enriched["shared_total"] = 8589934592.0;
  EXPECT_EQ(merge.gpus[0], enriched);
  EXPECT_EQ(merge.gpus[1], nvidia_entry("Other NVIDIA"));
  EXPECT_EQ(merge.gpus[2]["vendor"], "windows");
  EXPECT_EQ(merge.gpus[2]["name"], "Intel");
}

TEST(GpuCounters, two_devices_of_one_name_both_update_the_first_entry) {
  const json report = {
      {"e", {engine(engine_name("1", "N1", "3D"), 10), engine(engine_name("1", "N2", "3D"), 20)}},
      {"m", {{{"Name", "luid_N2_phys_0"}, {"SharedUsage", 64}}}},
      {"v", {{{"Name", "Twin"}}, {{"Name", "Twin"}}}}};
  Merge merge;
  merge.gpus = {nvidia_entry("Twin"), nvidia_entry("Twin")};
  merge.with(report);
  ASSERT_EQ(merge.gpus.size(), 2u);
  // N2 is merged after N1 into the same entry and replaces its engines, which gives 20 and not the
  // sum of 30.
  EXPECT_EQ(merge.gpus[0]["engines"], (json{{"3D", 20.0}}));
  EXPECT_EQ(merge.gpus[0]["shared_used"], 64.0);
  EXPECT_EQ(merge.gpus[1], nvidia_entry("Twin"));
}

TEST(GpuCounters, a_windows_entry_of_an_nvidia_name_is_not_taken_for_the_device) {
  // Only an entry whose vendor is "nvidia" is enriched.
  const json report = {{"e", engine(engine_name("1", "A", "3D"), 1)}, {"v", {{"Name", "Same"}}}};
  Merge merge;
  json not_nvidia = nvidia_entry("Same");
  not_nvidia["vendor"] = "windows";
  merge.gpus = {not_nvidia};
  merge.with(report);
  // The adapter is added beside the existing entry even though both carry the same name.
  ASSERT_EQ(merge.gpus.size(), 2u);
  EXPECT_EQ(merge.gpus[0], not_nvidia);
  EXPECT_EQ(merge.gpus[1]["id"], "A");
}

TEST(GpuCounters, a_report_that_is_no_object_changes_nothing) {
  // The last case is an object whose three lists have the wrong types. Each round starts with a
  // device and a process figure, so that a merge which cleared them would be noticed.
  for (const json& report : {json::object(), json::array(), json("text"), json(nullptr),
                             json{{"e", nullptr}, {"m", 3}, {"v", "x"}}}) {
    Merge merge;
    merge.gpus = {nvidia_entry("RTX")};
    merge.procs = {{"1", 2.0}};
    merge.with(report);
    EXPECT_EQ(merge.gpus, (std::vector<json>{nvidia_entry("RTX")})) << report;
    EXPECT_EQ(merge.procs, (json{{"1", 2.0}})) << report;
  }
}

TEST(QueryGpus, runs_the_counter_script_once_and_reads_its_report) {
  kelmo::testing::StandInPrograms tools(kelmo::testing::StandInPrograms::Rest::nothing);
  const json report = {{"e", {engine(engine_name("3", "A", "3D"), 12)}},
                       {"m", json::array()},
                       {"v", {{{"Name", "Adapter"}}}}};
  // The output begins with a UTF-8 byte order mark and ends with a Windows line end. Both have to
  // be tolerated when the JSON is read.
  tools.add("powershell", 0, "\xEF\xBB\xBF" + report.dump() + "\r\n");
  std::vector<json> gpus;
  json procs = json::object();
  query_gpus(gpus, procs, 2048);
  ASSERT_EQ(gpus.size(), 1u);
  EXPECT_EQ(gpus[0]["name"], "Adapter");
  EXPECT_EQ(gpus[0]["shared_total"], 1024.0);
  EXPECT_EQ(procs, (json{{"3", 12.0}}));
  // One inner list stands for one run, so this checks the number of runs as well as the exact
  // arguments.
  EXPECT_EQ(tools.calls("powershell"),
            (std::vector<std::vector<std::string>>{
                {"-NoProfile", "-NonInteractive", "-Command", std::string(gpu_counter_script)}}));
}

TEST(QueryGpus, output_that_is_no_json_leaves_the_cycle_untouched) {
  // Nothing, a blank line, an error message and JSON that breaks off. The program ends with status
  // 0 each time, so the text alone has to reveal the failure.
  for (const std::string output : {"", "\r\n", "ConvertTo-Json : error", "{\"e\":["}) {
    kelmo::testing::StandInPrograms tools(kelmo::testing::StandInPrograms::Rest::nothing);
    tools.add("powershell", 0, output);
    std::vector<json> gpus = {nvidia_entry("RTX")};
    json procs = {{"1", 2.0}};
    query_gpus(gpus, procs, 2048);
    EXPECT_EQ(gpus, (std::vector<json>{nvidia_entry("RTX")})) << output;
    EXPECT_EQ(procs, (json{{"1", 2.0}})) << output;
  }
}

}  // namespace
}  // namespace kelmo::system_monitor
