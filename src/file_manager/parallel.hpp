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

// Calls `work(piece)` for each piece of [0, pieces), taken in turn by up to
// worker_threads() threads, the caller among them. Returns when all are done.
template <class Work>
void for_each_piece(std::size_t pieces, Work&& work) {
  std::atomic<std::size_t> next{0};
  const auto take_pieces = [&] {
    for (std::size_t piece; (piece = next.fetch_add(1)) < pieces;) work(piece);
  };
  std::vector<std::jthread> helpers;
  const std::size_t threads = std::min(worker_threads(), pieces);
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(take_pieces);
    } catch (const std::system_error&) {
      break;  // no thread to spare: the others share the work
    }
  }
  take_pieces();
}

}  // namespace kelmo::file_manager
