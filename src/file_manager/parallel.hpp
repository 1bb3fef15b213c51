// Spreads independent work over a few threads for the duration of one call.
// Examining a large folder is mostly waiting on the system, one entry at a
// time; doing it from several threads at once shortens the wait.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace kelmo::file_manager {

// The most threads one call spreads its work over, the caller included.
inline std::size_t worker_threads() {
  return std::min<std::size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
}

// Calls `work(begin, end)` over consecutive small ranges covering
// [0, count), taken in turn by up to eight threads. The caller first runs
// `meanwhile()`, then helps with what is left. Returns when every range is
// done. A small count is done on the calling thread alone.
template <class Work, class Meanwhile>
void for_each_range(std::size_t count, Work&& work, Meanwhile&& meanwhile) {
  constexpr std::size_t chunk = 512;
  constexpr std::size_t smallest_share = 2048;
  const std::size_t threads = std::min(worker_threads(), count / smallest_share);
  if (threads <= 1) {
    work(std::size_t{0}, count);
    meanwhile();
    return;
  }
  std::atomic<std::size_t> next{0};
  const auto take_ranges = [&] {
    for (std::size_t begin; (begin = next.fetch_add(chunk)) < count;)
      work(begin, std::min(count, begin + chunk));
  };
  std::vector<std::jthread> helpers;
  helpers.reserve(threads - 1);
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(take_ranges);
    } catch (const std::system_error&) {
      break;  // no thread to spare: the others share the work
    }
  }
  meanwhile();
  take_ranges();
}

template <class Work>
void for_each_range(std::size_t count, Work&& work) {
  for_each_range(count, std::forward<Work>(work), [] {});
}

}  // namespace kelmo::file_manager
