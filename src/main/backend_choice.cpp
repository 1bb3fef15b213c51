#include "src/main/backend_choice.hpp"

#include "framework/gtk/gtk_backend.hpp"

namespace kelmo::shell {

std::unique_ptr<fw::Backend> make_backend(std::vector<std::string>& arguments) {
  fw::GtkBackendOptions options;
  // Only a run started for a WebDriver session may be driven by one.
  options.automation = fw::take_automation_switch(arguments);
  return fw::make_gtk_backend(std::move(options));
}

}  // namespace kelmo::shell
