/*
 * Checks the cycle that gathers NVIDIA devices, process figures and Windows counters into one
 * snapshot, and the background sampler that repeats it. Shell scripts stand in for nvidia-smi and
 * powershell, and where timing matters, files in their folder steer or report a run. sample_gpus
 * runs a single cycle in the calling thread, latest_gpus goes through the sampler that the
 * application holds, and other tests drive a GpuSampler directly with start, latest and stop. A
 * snapshot has the key "t" once a cycle has been stored, so the tests wait for that key.
 */
#include "src/system_monitor/gpu_sampler.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <thread>

#include "framework/headless/backend.hpp"
#include "manifest/generated_context.hpp"
#include "src/system_monitor/gpu_command.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/stand_in_programs.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::system_monitor {
namespace {

using kelmo::testing::StandInPrograms;
using nlohmann::json;

// The answer before any cycle has been stored. It has no "t", which sets it apart from a cycle
// that found no devices.
const json initial = {{"gpus", json::array()}, {"procs", json::object()}};

// One adapter A, used by process 42 at 30 percent. The controller's name is what a test later
// recognises the report by.
json counter_report(const std::string& controller) {
  return {
      {"e", {{{"Name", "pid_42_luid_A_phys_0_eng_0_engtype_3D"}, {"UtilizationPercentage", 30}}}},
      {"m", json::array()},
      {"v", {{{"Name", controller}}}}};
}

// A stand-in that waits for `gate` to exist before it prints `output`.
std::string print_after(const std::filesystem::path& gate, const std::filesystem::path& output) {
  return "while [ ! -e '" + gate.string() + "' ]; do /bin/sleep 0.02; done; /bin/cat '" +
         output.string() + "'";
}

// The stream is a temporary and closes at the end of the statement, so the text is complete on
// disk when the function returns.
void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The first value `read` answers that is `ready`, or its last one once the
// wait is over.
template <class Ready>
json wait_for(Ready ready, const std::function<json()>& read) {
  // A wait that runs out is not reported as such, so callers must still check the value they get
  // back.
  json value;
  kelmo::testing::eventually([&] {
    value = read();
    return ready(value);
  });
  return value;
}

bool stored(const json& snapshot) { return snapshot.contains("t"); }

// A system sampler that holds `total` bytes as the machine's memory.
std::unique_ptr<SamplerState> sampler_with_memory(std::uint64_t total) {
  SamplerRecord record;
  record.system.memory.total = total;
  return std::make_unique<SamplerState>(std::move(record));
}

TEST(GpuSampling, one_cycle_merges_nvidia_devices_processes_and_windows_counters) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  // One script plays both queries: with pmon as first argument it prints process rows, otherwise a
  // device line. Process 42 has 12 here and 30 in the counter report.
  tools.add("nvidia-smi",
            "if [ \"$1\" = pmon ]; then printf '0 42 C 12\\n0 43 C 8\\n';"
            " else printf '0, RTX, 50, 1, 2, 60, 1.0, 0:1:0, 0, 0\\n'; fi");
  json report = counter_report("Intel");
  tools.add("powershell", 0, report.dump());
  // Taken in whole seconds before the cycle, so "t" may equal it when both fall within the same
  // second. The upper bound leaves a minute for a slow machine.
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const json snapshot = sample_gpus(4096);
  ASSERT_EQ(snapshot["gpus"].size(), 2u);
  EXPECT_EQ(snapshot["gpus"][0]["vendor"], "nvidia");
  EXPECT_EQ(snapshot["gpus"][1]["vendor"], "windows");
  EXPECT_EQ(snapshot["gpus"][1]["shared_total"], 2048.0);
  // The counters' figure replaces the NVIDIA query's; a process only it lists keeps its own.
  EXPECT_EQ(snapshot["procs"], (json{{"42", 30.0}, {"43", 8.0}}));
  ASSERT_TRUE(snapshot["t"].is_number_unsigned());
  EXPECT_GE(snapshot["t"].get<std::int64_t>(), before);
  EXPECT_LE(snapshot["t"].get<std::int64_t>(), before + 60);
}

TEST(GpuSampling, without_nvidia_smi_only_the_windows_adapters_remain) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("powershell", 0, counter_report("Radeon").dump());
  const json snapshot = sample_gpus(0);
  ASSERT_EQ(snapshot["gpus"].size(), 1u);
  EXPECT_EQ(snapshot["gpus"][0]["name"], "Radeon");
  EXPECT_EQ(snapshot["procs"], (json{{"42", 30.0}}));
}

TEST(GpuSampling, without_any_tool_is_empty_but_dated) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  const json snapshot = sample_gpus(0);
  EXPECT_EQ(snapshot["gpus"], json::array());
  EXPECT_EQ(snapshot["procs"], json::object());
  // The time is set even when no tool could run, so a reader can tell an empty result from a cycle
  // that has not finished.
  EXPECT_TRUE(snapshot["t"].is_number_unsigned());
}

TEST(GpuSampler, the_first_request_answers_at_once_then_the_stored_cycle) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  const auto gate = tools.folder() / "gate";
  write(tools.folder() / "report.json", counter_report("Arc").dump());
  tools.add("powershell", print_after(gate, tools.folder() / "report.json"));
  fw::App app(kelmo::generated_context(nullptr), std::make_unique<fw::HeadlessBackend>());

  // The two memory figures differ so that the result shows which one was used: half of 8192 is
  // 4096, while the later sampler with its 1 byte could never give that.
  const auto first = sampler_with_memory(8192);
  const auto later = sampler_with_memory(1);
  // This request must come first, as it is the one that starts the sampler and fixes its memory
  // figure.
  EXPECT_EQ(latest_gpus(app, *first), initial);
  EXPECT_EQ(latest_gpus(app, *later), initial);  // the cycle is still waiting for PowerShell
  write(gate, "");
  const json snapshot = wait_for(stored, [&] { return latest_gpus(app, *later); });
  ASSERT_TRUE(stored(snapshot)) << snapshot;
  ASSERT_EQ(snapshot["gpus"].size(), 1u);
  EXPECT_EQ(snapshot["gpus"][0]["name"], "Arc");
  // The memory figure of the first request serves the sampler's whole life.
  EXPECT_EQ(snapshot["gpus"][0]["shared_total"], 4096.0);
  EXPECT_NE(app.try_state<GpuSampler>(), nullptr);
}

TEST(GpuSampler, takes_no_memory_figure_from_a_system_sampler_that_is_busy_for_good) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("powershell", 0, counter_report("Arc").dump());
  const auto sampler = sampler_with_memory(8192);
  // The exception leaves the block while the guard is held. From then on lock() gives no value,
  // which the assertion below confirms before the real check begins.
  EXPECT_THROW(
      {
        auto guard = sampler->lock();
        throw std::runtime_error("a holder that fails");
      },
      std::runtime_error);
  ASSERT_FALSE(sampler->lock().has_value());
  fw::App app(kelmo::generated_context(nullptr), std::make_unique<fw::HeadlessBackend>());
  // The cycle still has to run and be stored. The total just counts as 0, and so does the shared
  // memory derived from it.
  const json snapshot = wait_for(stored, [&] { return latest_gpus(app, *sampler); });
  ASSERT_EQ(snapshot["gpus"].size(), 1u) << snapshot;
  EXPECT_EQ(snapshot["gpus"][0]["shared_total"], 0);
}

TEST(GpuSampler, samples_again_after_each_pause) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  // The script reads this file before raising the number in it, and a missing file reads as 0. The
  // runs therefore name their controllers run0, run1, run2 and so on.
  const auto count = tools.folder() / "count";
  // Each run prints a controller named after how many runs came before.
  tools.add("powershell",
            "n=$(/bin/cat '" + count.string() + "' 2>/dev/null || echo 0); echo $((n+1)) > '" +
                count.string() +
                "'; printf '{\"e\":{\"Name\":\"pid_1_luid_A\"},\"v\":{\"Name\":\"run%s\"}}' $n");
  // With a pause of 20 ms, run2 is reached after three runs, which shows that the sampler goes on
  // beyond its first cycle.
  GpuSampler sampler(std::chrono::milliseconds(20));
  sampler.start(0);
  const json later = wait_for(
      [](const json& s) {
        return stored(s) && s["gpus"].size() == 1 && s["gpus"][0]["name"] == "run2";
      },
      [&] { return sampler.latest(); });
  ASSERT_EQ(later["gpus"].size(), 1u);
  EXPECT_EQ(later["gpus"][0]["name"], "run2");
  sampler.stop();
  // Counted after stop() has returned. The 100 ms that follow are five times the pause, so a
  // sampler that was still running would have started another program.
  const std::size_t runs = tools.calls("powershell").size();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(tools.calls("powershell").size(), runs);  // no cycle after the stop
}

TEST(GpuSampler, a_stop_ends_a_hung_program_and_keeps_the_last_stored_cycle) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  // The first file tells the script that an earlier run has taken place, the second tells the test
  // that a later run is about to hang. With exec, sleep takes over the shell's own process and is
  // not a child of it.
  const auto count = tools.folder() / "count";
  const auto hung = tools.folder() / "hung";
  write(tools.folder() / "report.json", counter_report("First").dump());
  // The first run answers; every later run hangs.
  tools.add("powershell", "if [ -e '" + count.string() + "' ]; then printf x > '" + hung.string() +
                              "'; exec /bin/sleep 600; fi; printf 1 > '" + count.string() +
                              "'; /bin/cat '" + (tools.folder() / "report.json").string() + "'");
  GpuSampler sampler(std::chrono::milliseconds(1));
  sampler.start(0);
  const json first = wait_for(stored, [&] { return sampler.latest(); });
  ASSERT_TRUE(stored(first));
  // Without this wait the stop could fall into the pause between two runs and would not meet a
  // running program.
  ASSERT_TRUE(kelmo::testing::eventually([&] { return std::filesystem::exists(hung); }));
  sampler.stop();  // would wait for ever on the hung run
  // The run that was cut short has no report to offer. Comparing the whole snapshot, "t" included,
  // shows that it was not stored over the good one.
  EXPECT_EQ(sampler.latest(), first);
}

TEST(GpuSampler, never_starts_once_stopped) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("powershell", 0, counter_report("Arc").dump());
  GpuSampler sampler(std::chrono::milliseconds(1));
  // The order is the point here: a start that follows a stop must have no effect, and latest()
  // keeps giving the initial answer.
  sampler.stop();
  sampler.start(0);
  sampler.stop();  // joins a thread if one had started
  EXPECT_TRUE(tools.calls("powershell").empty());
  EXPECT_EQ(sampler.latest(), initial);
}

TEST(GpuSampler, ends_with_the_application_that_owns_it) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  const auto pid_file = tools.folder() / "pid";
  // $$ is the shell's process id, and exec lets sleep keep it, so the file names the very process
  // that has to be ended.
  tools.add("powershell", "printf '%s' $$ > '" + pid_file.string() + "'; exec /bin/sleep 600");
  std::filesystem::path proc;
  {
    fw::App app(kelmo::generated_context(nullptr), std::make_unique<fw::HeadlessBackend>());
    // The system sampler is a temporary that is gone after this statement, while the cycle it set
    // off runs on.
    latest_gpus(app, *sampler_with_memory(0));
    // The shell creates the file before it writes the id, so waiting for mere existence could read
    // an empty file.
    ASSERT_TRUE(
        kelmo::testing::eventually([&] { return !kelmo::testing::read_file(pid_file).empty(); }));
    std::ifstream pid(pid_file);
    std::string text;
    pid >> text;
    proc = "/proc/" + text;
    // Confirms that the process was there, as its absence after the block would otherwise prove
    // nothing. A killed process that nobody has reaped keeps its /proc entry, so the later check
    // covers the reaping too.
    ASSERT_TRUE(std::filesystem::exists(proc));
  }
  // The sampler reaped the program it killed before the application was gone.
  EXPECT_FALSE(std::filesystem::exists(proc));
}

}  // namespace
}  // namespace kelmo::system_monitor
