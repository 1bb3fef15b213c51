// What one chunk of the store page costs: 2 MiB of raw bytes as base64 text,
// decoded by our decoder and by GLib's, and decoded plus appended to the
// download file as the chunk commands do.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "src/downloads/download_slot.hpp"
#include "src/downloads/download_transfer.hpp"
#include "text/base64.hpp"

namespace {

// As base64 this is 699,051 groups of four characters, 2,796,204 in all, the last one ending in a
// single padding sign.
constexpr std::size_t chunk_bytes = 2 * 1024 * 1024;

// Built on the first call and shared by all three benchmarks, which fetch it before their loops so
// that encoding is not timed.
const std::string& chunk_text() {
  static const std::string text = [] {
    std::string raw(chunk_bytes, '\0');
    // The fixed seed gives the same bytes in every run, so figures from different runs compare.
    std::mt19937 random(42);
    for (char& byte : raw) byte = static_cast<char>(random());
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(raw.data()), raw.size());
    std::string result(encoded);
    g_free(encoded);
    return result;
  }();
  return text;
}

void BM_DecodeBase64_Kelmo(benchmark::State& state) {
  const std::string& text = chunk_text();
  for (auto _ : state) {
    auto bytes = kelmo::text::base64_decode(text);
    benchmark::DoNotOptimize(bytes);
  }
  // Counts decoded bytes, not characters of text, in all three benchmarks, so their rates can be
  // set side by side.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chunk_bytes));
}
BENCHMARK(BM_DecodeBase64_Kelmo);

void BM_DecodeBase64_GLib(benchmark::State& state) {
  const std::string& text = chunk_text();
  for (auto _ : state) {
    gsize length = 0;
    guchar* bytes = g_base64_decode(text.c_str(), &length);
    benchmark::DoNotOptimize(bytes);
    // GLib hands over a fresh buffer each time. Freeing it is part of the timed work, as the other
    // decoder's result is also destroyed inside its loop.
    g_free(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chunk_bytes));
}
BENCHMARK(BM_DecodeBase64_GLib);

void BM_AppendChunk(benchmark::State& state) {
  // Static because TMPDIR is changed below: the library may call this function several times, and
  // a path worked out anew would nest inside the earlier one.
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kelmo-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  setenv("TMPDIR", folder.c_str(), 1);
  kelmo::downloads::UpdateSlot slot;
  const std::string& text = chunk_text();
  int chunks = 0;
  for (auto _ : state) {
    // True at chunk 0, 64, 128 and so on: the first pass opens a download before anything is
    // appended, and each download gets at most 64 chunks, 128 MiB.
    if (chunks++ % 64 == 0) {  // keep the file from filling the disk
      state.PauseTiming();
      auto begun = kelmo::downloads::begin_download(slot, kelmo::downloads::update_folder_name,
                                                    "bench.exe", std::nullopt);
      if (!begun) state.SkipWithError(begun.error().c_str());
      state.ResumeTiming();
    }
    auto progress = kelmo::downloads::append_chunk(slot, text);
    if (!progress) state.SkipWithError(progress.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chunk_bytes));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AppendChunk);

}  // namespace
