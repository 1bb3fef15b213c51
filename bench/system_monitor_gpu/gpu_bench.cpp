#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "src/system_monitor/gpu_counters.hpp"
#include "src/system_monitor/number_text.hpp"

namespace {

using namespace kelmo::system_monitor;
using nlohmann::json;

// A busy machine's report: `processes` processes, each on four engine
// types of two adapters, two memory rows per adapter, two controllers.
json counter_report(int processes) {
  json engines = json::array();
  for (int pid = 1; pid <= processes; ++pid)
    for (const char* adapter : {"0x0_0xA", "0x0_0xB"})
      for (const char* type : {"3D", "Copy", "VideoEncode", "VideoDecode"})
        engines.push_back({{"Name", "pid_" + std::to_string(pid) + "_luid_" + adapter +
                                        "_phys_0_eng_0_engtype_" + type},
                           {"UtilizationPercentage", pid % 7}});
  json memory = json::array();
  for (const char* name :
       {"luid_0x0_0xA_phys_0", "luid_0x0_0xA_phys_1", "luid_0x0_0xB_phys_0", "luid_0x0_0xB_phys_1"})
    memory.push_back({{"Name", name}, {"DedicatedUsage", 1 << 20}, {"SharedUsage", "4096"}});
  json controllers = {{{"Name", "Intel(R) UHD Graphics"}, {"AdapterRAM", 1 << 30}},
                      {{"Name", "NVIDIA GeForce RTX 3060"}, {"AdapterRAM", 1u << 31}}};
  return {{"e", engines}, {"m", memory}, {"v", controllers}};
}

// One sampling cycle's merge of the Windows counters, the work done on the
// sampler thread for every cycle.
void BM_MergeCounterReport(benchmark::State& state) {
  const json report = counter_report(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<json> gpus;
    json procs = json::object();
    merge_gpu_counter_report(report, gpus, procs, 16ull << 30);
    benchmark::DoNotOptimize(procs);
  }
}
BENCHMARK(BM_MergeCounterReport)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// What sysmon_gpus costs past the gate: a copy of the stored snapshot of
// that machine, made under the snapshot's lock.
void BM_GpuRequest(benchmark::State& state) {
  std::vector<json> gpus;
  json procs = json::object();
  merge_gpu_counter_report(counter_report(static_cast<int>(state.range(0))), gpus, procs,
                           16ull << 30);
  const json snapshot = {{"gpus", gpus}, {"procs", procs}, {"t", 0}};
  for (auto _ : state) {
    json copy = snapshot;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_GpuRequest)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

const std::vector<std::string> figures = {" 37 ", "12288", "0.5", "[N/A]", "551.23", "1e3", "-"};

void BM_ParseNumber(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& figure : figures) benchmark::DoNotOptimize(parse_number(figure));
}
BENCHMARK(BM_ParseNumber);

// The peer: the C library's reader, which takes leading blanks and any
// prefix that is a number, so it decides less than parse_number does.
void BM_Strtod(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& figure : figures) {
      char* end = nullptr;
      benchmark::DoNotOptimize(std::strtod(figure.c_str(), &end));
      benchmark::DoNotOptimize(end);
    }
}
BENCHMARK(BM_Strtod);

}  // namespace
