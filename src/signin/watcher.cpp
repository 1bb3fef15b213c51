#include <thread>

#include "framework/core/url.hpp"
#include "shared-signin/src/folder.hpp"
#include "src/signin/signin_commands.hpp"
#include "src/signin/signin_log.hpp"

namespace kelmo::signin {

bool handle_signed_out_elsewhere(const std::shared_ptr<fw::Window>& window,
                                 std::string_view address) {
  // A window that is gone gets no more operations, whatever the marker says.
  if (!window || window->closed()) return false;
  const std::int64_t marker = shared_signin::read_signed_out_at(shared_signin::signin_dir());
  if (marker > last_seen_signout_at().load()) {
    last_seen_signout_at().exchange(marker);
    log_signin("signed out elsewhere: clearing this app's cookies and showing the sign-in wall");
    const bool navigable = fw::parse_url(address).has_value();
    // Navigate only once the data is gone, so the sign-in wall loads without
    // the old session's cookies.
    window->clear_browsing_data(
        [weak = std::weak_ptr<fw::Window>(window), target = std::string(address), navigable] {
          if (auto w = weak.lock(); w && navigable) w->navigate(target);
        });
  }
  return !window->closed();
}

void signout_watch_thread(std::shared_ptr<fw::Window> window, const std::string& address,
                          std::chrono::milliseconds period) {
  do {
    std::this_thread::sleep_for(period);
  } while (handle_signed_out_elsewhere(window, address));
}

void on_focus_signout_check(const std::weak_ptr<fw::Window>& window, const std::string& address,
                            fw::WindowEvent event) {
  if (event != fw::WindowEvent::focused) return;
  if (auto w = window.lock()) (void)handle_signed_out_elsewhere(w, address);
}

void start_signout_watch(const std::shared_ptr<fw::Window>& main_window, std::string start_url) {
  // The handler holds the window weakly: the window owns its handler.
  main_window->on_event(
      [weak = std::weak_ptr<fw::Window>(main_window), address = start_url](fw::WindowEvent event) {
        on_focus_signout_check(weak, address, event);
      });
  std::thread(signout_watch_thread, main_window, std::move(start_url), signout_watch_period)
      .detach();
}

}  // namespace kelmo::signin
