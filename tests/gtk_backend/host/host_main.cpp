// A small program over the GTK backend for the backend's end-to-end tests:
// the program's real front end plus test pages on the local scheme, the
// program's capability plus a few test commands, and a dispatcher for them.
//   kelmo-gtk-host [--automation] [start address]
#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/app.hpp"
#include "framework/gtk/gtk_backend.hpp"
#include "manifest/assets/asset_store.hpp"
#include "manifest/generated_context.hpp"
#include "tests/gtk_backend/host/host_commands.hpp"
#include "tests/gtk_backend/host/test_pages.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fw::GtkBackendOptions options;
  options.automation = fw::take_automation_switch(args);
  const std::string start = args.empty() ? "app://localhost/test/blank.html" : args.front();

  auto assets = std::make_shared<fw::gtk::testing::TestPages>(
      fw::gtk::testing::host_test_pages(), std::make_shared<kelmo::AssetStore>());
  fw::AppDescription description = kelmo::generated_context(assets);
  fw::gtk::testing::grant_host_commands(description.capability);

  fw::App app(std::move(description), fw::make_gtk_backend(options));
  app.set_command_dispatcher(fw::gtk::testing::host_dispatcher());
  return app.run([&](fw::App& app) {
    fw::WindowOptions main_window;
    main_window.label = "main";
    main_window.url = start;
    main_window.title = "Kelmo GTK host";
    main_window.inner_size = fw::Size{1024, 700};
    // Counts its runs per document and notes whether the framework's page
    // objects were there before it.
    main_window.init_scripts = {
        "window.__HOST_INIT__ = (window.__HOST_INIT__ || 0) + 1;"
        "window.__HOST_SAW_IPC__ = typeof window.__SHELL_IPC__;"};
    auto window = app.create_window(main_window);
    if (!window) {
      std::fprintf(stderr, "cannot open the main window: %s\n", window.error().c_str());
      app.request_exit(1);
      return;
    }
    fw::gtk::testing::watch_window(**window);
  });
}
