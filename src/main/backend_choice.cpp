#include "src/main/backend_choice.hpp"

#include "framework/core/headless.hpp"

namespace kelmo::shell {

std::unique_ptr<fw::Backend> make_backend(std::vector<std::string>&) {
  return std::make_unique<fw::HeadlessBackend>();
}

}  // namespace kelmo::shell
