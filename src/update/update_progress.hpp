// The self-update's progress event: how much of the installer has arrived.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo::update {

inline constexpr std::string_view update_progress_event = "kelmo://update-progress";

struct UpdateProgress {
  std::uint64_t received = 0;
  std::uint64_t total = 0;
  std::int32_t percent = -1;
};

// received / total as a whole percent, halves rounded away from zero and
// capped at 100 (a file larger than announced reports 100); -1 when no
// total was announced.
std::int32_t update_percent(std::uint64_t received, std::uint64_t total);

// The payload as pages have always received it: compact, keys in the order
// received, total, percent.
std::string update_progress_json(const UpdateProgress& progress);

}  // namespace kelmo::update
