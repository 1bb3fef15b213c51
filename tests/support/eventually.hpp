// Waits that end at the event they wait for: a test asks again and again
// until what it set going has happened, within a limit generous enough for a
// loaded machine (a full parallel run, the sanitizer build).
#pragma once

#include <chrono>
#include <functional>

namespace kelmo::testing {

inline constexpr std::chrono::seconds generous_limit{60};

// Asks `done` until it answers true or `limit` has passed; answers its last
// answer.
bool eventually(const std::function<bool()>& done,
                std::chrono::milliseconds limit = generous_limit);

}  // namespace kelmo::testing
