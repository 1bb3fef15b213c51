// Prints the page bridge script exactly as the windows receive it, so the
// JS tests run the text that the C++ side embeds.
#include <cstdio>

#include "web/bridge/bridge_script.hpp"

int main() {
  const std::string_view script = kelmo::bridge_script();
  return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() ? 0 : 1;
}
