// Running one job on a thread with a stack of a chosen size, for work that
// needs more stack than the main thread has.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace platform {

// Starts the thread, runs `job` on it and waits for it to end; fails only
// when the thread cannot be started.
std::expected<void, std::string> run_on_big_stack(std::size_t stack_bytes,
                                                  std::function<void()> job);

}  // namespace platform
