// What finding a page command by its name costs: the dispatcher's table by
// name length against a hash set of the same names (the usual peer), over
// every dispatched name and as many near misses.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "src/main/dispatcher.hpp"

namespace {

const std::vector<std::string>& lookups() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (std::string_view name : kelmo::shell::dispatched_command_names()) {
      list.emplace_back(name);
      std::string miss(name);
      miss.back() = '_';
      list.push_back(miss);
    }
    return list;
  }();
  return names;
}

void BM_FindCommand_LengthTable(benchmark::State& state) {
  const auto& names = lookups();
  for (auto _ : state) {
    for (const std::string& name : names)
      benchmark::DoNotOptimize(kelmo::shell::is_dispatched(name));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_FindCommand_LengthTable);

void BM_FindCommand_HashSet(benchmark::State& state) {
  const auto& names = lookups();
  const auto dispatched = kelmo::shell::dispatched_command_names();
  const std::unordered_set<std::string_view> set(dispatched.begin(), dispatched.end());
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(set.contains(name));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_FindCommand_HashSet);

}  // namespace
