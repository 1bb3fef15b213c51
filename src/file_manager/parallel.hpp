// Spreads independent work over a few threads for the duration of one call.
// Examining a large folder is mostly waiting on the system, one entry at a
// time; doing it from several threads at once shortens the wait.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace kelmo::file_manager {

// Calls `work(begin, end)` over consecutive ranges covering [0, count):
// on the calling thread alone when the count is small, else on up to
// eight threads at once. Returns when every range is done.
template <class Work>
void for_each_range(std::size_t count, Work&& work) {
  constexpr std::size_t smallest_share = 2048;
  const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min({hardware, std::size_t{8}, count / smallest_share});
  if (threads <= 1) {
    work(std::size_t{0}, count);
    return;
  }
  const std::size_t share = (count + threads - 1) / threads;
  std::vector<std::jthread> helpers;
  helpers.reserve(threads - 1);
  for (std::size_t t = 1; t < threads; ++t) {
    const std::size_t begin = std::min(count, t * share);
    const std::size_t end = std::min(count, begin + share);
    try {
      helpers.emplace_back([&work, begin, end] { work(begin, end); });
    } catch (const std::system_error&) {
      work(begin, end);  // no thread to spare: the caller does this share too
    }
  }
  work(std::size_t{0}, std::min(count, share));
}

}  // namespace kelmo::file_manager
