#include "src/main/own_page.hpp"

#include "framework/core/url.hpp"
#include "src/main/calling_window.hpp"
#include "src/main/log_line.hpp"

namespace kelmo::shell {

bool is_own_page(const fw::Invoke& call, std::string_view panel_address) {
  if (call.window_label != main_window_label) return false;
  const std::string_view address = call.page_url;
  if (address.empty()) return false;
  return fw::is_local_url(address) || is_https_on_panel_host(address, panel_address);
}

std::atomic<bool>& page_ready() {
  static std::atomic<bool> ready{false};
  return ready;
}

fw::CommandResult kelmo_gate_open(const fw::Invoke& invoke) {
  FW_TRY(window, calling_window(invoke));
  if (!is_own_page(invoke)) return fw::fail(std::string(gate_refusal_text));
  window->show();
  return nullptr;
}

fw::CommandResult kelmo_app_ready(const fw::Invoke& invoke) {
  FW_TRY_VOID(calling_window(invoke));
  if (!is_own_page(invoke)) return fw::fail(std::string(ready_refusal_text));
  if (!page_ready().exchange(true)) write_debug_line(page_ready_debug_line);
  return nullptr;
}

}  // namespace kelmo::shell
