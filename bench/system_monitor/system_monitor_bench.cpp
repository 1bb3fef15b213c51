/*
 * Times the system monitor's snapshot, its process list and the process table's refresh against
 * the live system. The first two build one sampler before the loop and reuse it, so whatever it
 * keeps between calls carries over from one iteration to the next.
 */
#include <cstdint>

#include <benchmark/benchmark.h>

#include "src/system_monitor/process_list.hpp"
#include "src/system_monitor/process_table.hpp"
#include "src/system_monitor/sampler_state.hpp"
#include "src/system_monitor/system_snapshot.hpp"

namespace {

using namespace kelmo::system_monitor;

void BM_SystemSnapshot(benchmark::State& state) {
  SamplerState sampler(build_sampler_record());
  for (auto _ : state) benchmark::DoNotOptimize(system_snapshot(sampler));
}
BENCHMARK(BM_SystemSnapshot)->Unit(benchmark::kMillisecond);

void BM_ProcessList(benchmark::State& state) {
  SamplerState sampler(build_sampler_record());
  for (auto _ : state) benchmark::DoNotOptimize(process_list(sampler, 1));
}
BENCHMARK(BM_ProcessList)->Unit(benchmark::kMillisecond);

// The incremental refresh the listing uses, against re-reading owners and
// command lines of every process each time.
void BM_ProcessRefresh(benchmark::State& state) {
  const auto depth =
      state.range(0) == 0 ? ProcessTable::Depth::incremental : ProcessTable::Depth::full;
  ProcessTable table;
  // Fills the table outside the timing, so that the incremental case measures a refresh of known
  // processes and not the first reading.
  table.refresh(ProcessTable::Depth::full);
  for (auto _ : state) {
    table.refresh(depth);
    benchmark::DoNotOptimize(table.entries().size());
  }
  state.SetLabel(state.range(0) == 0 ? "incremental" : "full");
}
BENCHMARK(BM_ProcessRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
