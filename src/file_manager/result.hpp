// Answers of the file-manager logic: a value or the plain error text that
// the page receives.
#pragma once

#include "framework/core/result.hpp"

namespace kelmo::file_manager {

template <class T>
using Result = fw::Result<T>;

}  // namespace kelmo::file_manager
