// The windowing backend the program runs on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/backend.hpp"

namespace kelmo::shell {

// Takes the backend's own switches out of `arguments`.
std::unique_ptr<fw::Backend> make_backend(std::vector<std::string>& arguments);

}  // namespace kelmo::shell
