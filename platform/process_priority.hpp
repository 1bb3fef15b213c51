// Changing the scheduling priority of another process.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace platform {

// The priority classes a page may pick, lowest first.
enum class PriorityClass { idle, below_normal, normal, above_normal, high };

// Sets the process's priority; the failure is the system's error text.
std::expected<void, std::string> set_priority_class(std::uint32_t pid, PriorityClass priority);

}  // namespace platform
