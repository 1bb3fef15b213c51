// Clearing every kind of browsing data: cookies, caches, local and session
// storage, databases, service workers and the rest.
#include "framework/gtk/backend.hpp"
#include "framework/gtk/window.hpp"

namespace fw::gtk {
namespace {

void cleared(GObject* manager, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(data));
  webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result, nullptr);
  (*done)();
}

}  // namespace

void WebWindow::clear_browsing_data(std::function<void()> done) {
  WebKitWebsiteDataManager* manager =
      webkit_web_context_get_website_data_manager(backend_.context());
  webkit_website_data_manager_clear(manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, cleared,
                                    new std::function<void()>(std::move(done)));
}

}  // namespace fw::gtk
