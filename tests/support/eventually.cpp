/*
 * Polls a condition every 10 ms until it holds or time runs out.
 */
#include "tests/support/eventually.hpp"

#include <thread>

namespace kelmo::testing {

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Asks once more, in case it came true during the last sleep.
  return done();
}

}  // namespace kelmo::testing
