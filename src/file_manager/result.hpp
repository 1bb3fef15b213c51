// Answers of the file-manager logic: a value or the plain error text that
// the page receives.
#pragma once

#include <expected>
#include <string>

namespace file_manager {

template <class T>
using Result = std::expected<T, std::string>;

}  // namespace file_manager
