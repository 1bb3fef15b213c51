/*
 * Times lookups and reads of the embedded assets beside standard-library peers. Two benchmarks
 * walk every key of the asset table, through its own find and through a hash map built over the
 * same rows. Two more take five chosen assets one at a time, read through the store or copied from
 * a vector already read, and the last times serve_local on two paths. Keys, map and store are set
 * up before the timing loops.
 */
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/core/local_scheme.hpp"
#include "manifest/assets/asset_store.hpp"

namespace {

const kelmo::AssetTable& table = kelmo::embedded_asset_table;

std::vector<std::string> all_keys() {
  std::vector<std::string> keys;
  for (const auto& row : table.assets.entries) keys.emplace_back(row.key);
  return keys;
}

void BM_PerfectHashFind(benchmark::State& state) {
  const auto keys = all_keys();
  for (auto _ : state) {
    for (const auto& key : keys) benchmark::DoNotOptimize(table.assets.find(key));
  }
  // One iteration looks up every key, so the items are iterations times keys and the reported rate
  // is per single lookup.
  state.SetItemsProcessed(state.iterations() * keys.size());
}
BENCHMARK(BM_PerfectHashFind);

// The peer: the standard library's hash map over the same rows.
void BM_UnorderedMapFind(benchmark::State& state) {
  const auto keys = all_keys();
  std::unordered_map<std::string_view, const fw::AssetEntry*> map;
  // The map holds pointers to the table's rows, not copies, so it is usable only while those rows
  // stay in place.
  for (const auto& row : table.assets.entries) map.emplace(row.key, &row);
  for (auto _ : state) {
    for (const auto& key : keys) benchmark::DoNotOptimize(map.find(key));
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}
BENCHMARK(BM_UnorderedMapFind);

const char* const bench_keys[] = {"/index.html", "/app.js", "/style.css", "/icon.png",
                                  "/vazirmatn.woff2"};

void BM_AssetGet(benchmark::State& state) {
  const kelmo::AssetStore store;
  const std::string key = bench_keys[state.range(0)];
  state.SetLabel(key);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto content = store.asset_get(key);
    // The result is taken as present, so every name in bench_keys must exist in the store.
    bytes += content->size();
    benchmark::DoNotOptimize(content);
  }
  state.SetBytesProcessed(bytes);
}
// The range is an index into bench_keys: a sixth key would need DenseRange(0, 5).
BENCHMARK(BM_AssetGet)->DenseRange(0, 4);

// The peer: handing out a fresh copy of bytes already decoded, which is what
// a cache of decoded assets would cost per request.
void BM_CopyDecoded(benchmark::State& state) {
  const std::string key = bench_keys[state.range(0)];
  state.SetLabel(key);
  const auto decoded = *kelmo::AssetStore().asset_get(key);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> copy(decoded);
    bytes += copy.size();
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CopyDecoded)->DenseRange(0, 4);

void BM_ServeLocal(benchmark::State& state) {
  const kelmo::AssetStore store;
  const char* const paths[] = {"/", "/missing.png"};
  const std::string path = paths[state.range(0)];
  state.SetLabel(path);
  for (auto _ : state) benchmark::DoNotOptimize(fw::serve_local(store, path));
}
BENCHMARK(BM_ServeLocal)->DenseRange(0, 1);

}  // namespace
