#include "src/main/startup_hook.hpp"

#include "src/downloads/register_slots.hpp"
#include "src/main/installer_language.hpp"
#include "src/main/offline_page.hpp"
#include "src/main/own_page.hpp"
#include "src/main/page_scripts.hpp"
#include "src/main/panel.hpp"
#include "src/main/splash_watchdog.hpp"
#include "src/signin/signin_commands.hpp"
#include "src/system_monitor/sampler_state.hpp"
#include "src/terminal/terminal_state.hpp"

namespace kelmo::shell {

fw::WindowOptions splash_window_options(const StartupArgs& args, std::string_view ui_language) {
  fw::WindowOptions options;
  options.label = std::string(splash_window_label);
  options.url = std::string(fw::local_origin) + "/splash.html";
  options.title = args.title;
  options.inner_size = fw::Size{640, 400};
  options.resizable = false;
  options.decorations = false;
  options.always_on_top = true;
  options.skip_taskbar = true;
  options.center = true;
  options.background = fw::Rgba{0, 0, 0, 255};
  options.init_scripts.push_back(splash_init_script(ui_language));
  return options;
}

fw::WindowOptions main_window_options(const StartupArgs& args, std::string_view ui_language) {
  fw::WindowOptions options;
  options.label = std::string(main_window_label);
  options.url = std::string(fw::local_origin) + "/index.html";
  options.title = args.title;
  options.inner_size = fw::Size{1280, 800};
  options.min_inner_size = fw::Size{480, 360};
  options.maximized = true;
  // Hidden until the page opens the gate or the splash watchdog shows it.
  options.visible = false;
  // Files dropped from outside reach the page's own handlers.
  options.file_drop = false;
  options.init_scripts.push_back(main_window_init_script(args.start_url, ui_language));
  return options;
}

fw::Result<void> startup_hook(fw::App& app, const StartupArgs& args) {
  kelmo::downloads::register_download_slots(app);
  // Each app's own state registers only in that app's build.
  kelmo::system_monitor::register_sampler_state(app);
  kelmo::terminal::register_terminal_state(app);

  // Holds the event loop for at most the device-lock wait and two web
  // calls, before any window exists.
  (void)signin::startup_signin_exchange(args.start_url);

  const std::string ui_language = read_installer_language(app.description());

  // A splash that cannot be built is not missed: start-up goes on without it.
  (void)app.create_window(splash_window_options(args, ui_language));
  FW_TRY(main_window, app.create_window(main_window_options(args, ui_language)));

  if (args.start_url.size() >= 4 && args.start_url.starts_with("http"))
    install_offline_handler(*main_window, app_display_name(), args.start_url);

  if (signin::shared_signin_enabled()) signin::start_signout_watch(main_window, args.start_url);

  start_splash_watchdog(app, main_window);
  return {};
}

}  // namespace kelmo::shell
