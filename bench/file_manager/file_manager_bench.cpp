// Each file command beside a named peer doing the same work on the same
// tree, in one run:
//   fm_list of 100,000 files      vs find DIR -maxdepth 1 -printf '%y %s %T@ %p\n'
//   fm_search over 300,000 entries vs find ROOT -iname '*q*'
//   fm_search matching all of 93,000 entries vs find ROOT
//   fm_props over 400,000 entries  vs du -s --apparent-size
//   fm_copy of a 1 GiB file        vs cp -r
//   fm_copy of 20,000 small files  vs cp -r
// The trees are built once under KELMO_BENCH_DIR (default: the system
// temporary folder) and kept for later runs. The peers write to /dev/null;
// fm_list and fm_search include writing their answer as JSON text, which is
// what the page receives; fm_list is measured both without and with it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/answer_text.hpp"
#include "framework/core/page_call.hpp"
#include "platform/process.hpp"
#include "src/file_manager/browse.hpp"
#include "src/file_manager/copy_move.hpp"
#include "src/file_manager/tree_walk.hpp"

namespace {

namespace fs = std::filesystem;
namespace fm = kelmo::file_manager;

fs::path bench_root() {
  const char* chosen = std::getenv("KELMO_BENCH_DIR");
  return chosen ? fs::path(chosen) : fs::temp_directory_path() / "kelmo-fm-bench";
}

void write_file(const fs::path& path, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  if (size > 0) {
    std::string block(std::min<std::size_t>(size, 1 << 20), 'k');
    for (std::size_t written = 0; written < size;) {
      const ssize_t put = ::write(fd, block.data(), std::min(block.size(), size - written));
      if (put <= 0) std::abort();
      written += static_cast<std::size_t>(put);
    }
  }
  ::close(fd);
}

// Builds `folder` once: a marker file says the build finished.
template <class Build>
fs::path prepared(fs::path folder, Build build) {
  if (!fs::exists(folder / ".complete")) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    build(folder);
    write_file(folder / ".complete", 0);
  }
  return folder;
}

const fs::path& flat_folder() {
  static const fs::path folder = prepared(bench_root() / "flat-100000", [](const fs::path& root) {
    for (int i = 1; i < 100000; ++i)
      write_file(root / ("File " + std::to_string(i) + ".txt"), i % 97);
  });
  return folder;
}

// A tree of `entries` entries: folders of 40 entries (36 files, 4 folders)
// down to the count.
void build_tree(const fs::path& root, std::size_t entries) {
  std::vector<fs::path> pending{root};
  std::size_t made = 1;  // the marker
  for (std::size_t next = 0; next < pending.size() && made < entries; ++next) {
    for (int i = 0; i < 36 && made < entries; ++i, ++made)
      write_file(pending[next] / ("item-" + std::to_string(made) + (i % 3 ? ".txt" : ".pdf")), 64);
    for (int i = 0; i < 4 && made < entries; ++i, ++made) {
      pending.push_back(pending[next] / ("Folder " + std::to_string(made)));
      fs::create_directory(pending.back());
    }
  }
}

const fs::path& search_tree() {
  static const fs::path folder = prepared(bench_root() / "tree-300000",
                                          [](const fs::path& root) { build_tree(root, 300000); });
  return folder;
}

// A search that matches every entry: its answer is as big as the tree.
const fs::path& all_match_tree() {
  static const fs::path folder =
      prepared(bench_root() / "tree-93000", [](const fs::path& root) { build_tree(root, 93000); });
  return folder;
}

const fs::path& totals_tree() {
  static const fs::path folder = prepared(bench_root() / "tree-400000",
                                          [](const fs::path& root) { build_tree(root, 400000); });
  return folder;
}

const fs::path& big_file_folder() {
  static const fs::path folder = prepared(bench_root() / "big", [](const fs::path& root) {
    write_file(root / "one-gib.bin", std::size_t{1} << 30);
  });
  return folder;
}

const fs::path& small_files_folder() {
  static const fs::path folder = prepared(bench_root() / "small-20000", [](const fs::path& root) {
    for (int d = 0; d < 20; ++d) {
      const fs::path sub = root / ("part " + std::to_string(d));
      fs::create_directory(sub);
      for (int i = 0; i < 1000 - (d == 0); ++i) write_file(sub / ("f" + std::to_string(i)), 2048);
    }
  });
  return folder;
}

// Reads every file under `root` once, so that neither side of a pair pays
// for bringing the source into the page cache.
void warm_up(const fs::path& root) {
  std::vector<char> buffer(1 << 20);
  const auto read_all = [&](const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  };
  if (fs::is_regular_file(root)) return read_all(root);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) read_all(entry.path());
}

void run_peer(benchmark::State& state, const std::string& program,
              const std::vector<std::string>& args) {
  for (auto _ : state) {
    const auto exit_code = platform::run_and_wait({program, args});
    if (!exit_code || *exit_code != 0) state.SkipWithError((program + " failed").c_str());
  }
}

// A fresh empty destination for each copy, removed outside the timing.
template <class Copy>
void run_copy(benchmark::State& state, const fs::path& source, Copy copy) {
  const fs::path dest = bench_root() / "copy-dest";
  warm_up(source);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dest);
    fs::create_directories(dest);
    sync();
    state.ResumeTiming();
    if (!copy(dest.string())) state.SkipWithError("copy failed");
  }
  fs::remove_all(dest);
}

// The command's own work: the answer built (and freed again).
void fm_list_100000(benchmark::State& state) {
  const std::string folder = flat_folder().string();
  for (auto _ : state) benchmark::DoNotOptimize(fm::list_folder(folder));
}

// The whole road to the page: the answer written as JSON text too, which
// the framework does for every answer.
void fm_list_100000_as_text(benchmark::State& state) {
  const std::string folder = flat_folder().string();
  for (auto _ : state) benchmark::DoNotOptimize(fw::answer_text(*fm::list_folder(folder)));
}

void find_maxdepth_1_100000(benchmark::State& state) {
  run_peer(state, "find", {flat_folder().string(), "-maxdepth", "1", "-printf", "%y %s %T@ %p\n"});
}

void fm_search_300000(benchmark::State& state) {
  const std::string root = search_tree().string();
  for (auto _ : state) benchmark::DoNotOptimize(fw::answer_text(fm::search_names(root, "Q", 1000)));
}

void find_iname_300000(benchmark::State& state) {
  run_peer(state, "find", {search_tree().string(), "-iname", "*q*"});
}

void fm_search_all_93000(benchmark::State& state) {
  const std::string root = all_match_tree().string();
  for (auto _ : state) benchmark::DoNotOptimize(fm::search_names(root, "", 1000000));
}

// The text the page receives, envelope and all.
void fm_search_all_93000_as_text(benchmark::State& state) {
  const std::string root = all_match_tree().string();
  for (auto _ : state)
    benchmark::DoNotOptimize(fw::answer_envelope("1", fm::search_names(root, "", 1000000)));
}

void find_93000(benchmark::State& state) { run_peer(state, "find", {all_match_tree().string()}); }

void fm_props_400000(benchmark::State& state) {
  const std::string root = totals_tree().string();
  for (auto _ : state) benchmark::DoNotOptimize(fm::describe_with_totals(root));
}

void du_apparent_size_400000(benchmark::State& state) {
  run_peer(state, "du", {"-s", "--apparent-size", totals_tree().string()});
}

void fm_copy_1gib_file(benchmark::State& state) {
  const std::string source = (big_file_folder() / "one-gib.bin").string();
  run_copy(state, source,
           [&](const std::string& dest) { return fm::copy_items({source}, dest).has_value(); });
}

void cp_r_1gib_file(benchmark::State& state) {
  const std::string source = (big_file_folder() / "one-gib.bin").string();
  run_copy(state, source, [&](const std::string& dest) {
    const auto code = platform::run_and_wait({"cp", {"-r", source, dest}});
    return code && *code == 0;
  });
}

void fm_copy_20000_files(benchmark::State& state) {
  const std::string source = small_files_folder().string();
  run_copy(state, source,
           [&](const std::string& dest) { return fm::copy_items({source}, dest).has_value(); });
}

void cp_r_20000_files(benchmark::State& state) {
  const std::string source = small_files_folder().string();
  run_copy(state, source, [&](const std::string& dest) {
    const auto code = platform::run_and_wait({"cp", {"-r", source, dest}});
    return code && *code == 0;
  });
}

}  // namespace

// Pairs run one after the other on the same, already warm tree.
BENCHMARK(fm_list_100000)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
BENCHMARK(fm_list_100000_as_text)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
BENCHMARK(find_maxdepth_1_100000)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
BENCHMARK(fm_search_300000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(find_iname_300000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(fm_search_all_93000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(fm_search_all_93000_as_text)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK(find_93000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(fm_props_400000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(du_apparent_size_400000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(fm_copy_1gib_file)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);
BENCHMARK(cp_r_1gib_file)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);
BENCHMARK(fm_copy_20000_files)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);
BENCHMARK(cp_r_20000_files)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);
