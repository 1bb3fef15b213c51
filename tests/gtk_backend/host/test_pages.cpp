#include "tests/gtk_backend/host/test_pages.hpp"

namespace fw::gtk::testing {

TestPages::TestPages(std::map<std::string, std::string, std::less<>> pages,
                     std::shared_ptr<const fw::AssetProvider> rest)
    : pages_(std::move(pages)), rest_(std::move(rest)) {}

std::optional<std::vector<std::uint8_t>> TestPages::asset_get(std::string_view key) const {
  if (auto it = pages_.find(key); it != pages_.end())
    return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
  if (rest_) return rest_->asset_get(key);
  return std::nullopt;
}

std::vector<fw::AssetEntry> TestPages::asset_list() const {
  std::vector<fw::AssetEntry> list;
  for (const auto& [key, content] : pages_)
    list.push_back({key, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}});
  if (rest_)
    for (const fw::AssetEntry& entry : rest_->asset_list()) list.push_back(entry);
  return list;
}

std::vector<std::string_view> TestPages::asset_script_hashes(std::string_view page_key) const {
  return rest_ ? rest_->asset_script_hashes(page_key) : std::vector<std::string_view>{};
}

std::map<std::string, std::string, std::less<>> host_test_pages() {
  const std::string head = "<!doctype html><html><head><meta charset='utf-8'><title>";
  return {
      // Its own first script notes whether the window's init script ran before it.
      {"/test/blank.html",
       head + "blank</title><script>window.__PAGE_SAW_INIT__ = window.__HOST_INIT__;</script>"
              "</head><body><p id='p'>blank</p></body></html>"},
      {"/test/child.html",
       head + "child</title></head><body><p id='p'>child frame</p></body></html>"},
      // A page with a same-origin child frame and a child frame of another
      // origin; the test page reaches into each through its own bridge.
      {"/test/frames.html",
       head + "frames</title></head><body>"
              "<iframe id='same' src='app://localhost/test/child.html'></iframe>"
              "<iframe id='foreign' src=\"data:text/html,<p>foreign</p>\"></iframe>"
              "<script>const f = new URLSearchParams(location.search).get('foreign');"
              "if (f) document.getElementById('foreign').src = f;</script>"
              "</body></html>"},
      {"/test/storage.html",
       head + "storage</title></head><body><p id='p'>storage</p></body></html>"},
      {"/test/data.json", "{\"fetched\":true}"},
      // A name holding U+FFFD: the key that bytes which are not UTF-8 decode to.
      {"/test/\xEF\xBF\xBD.html", head + "replacement</title></head><body></body></html>"},
  };
}

}  // namespace fw::gtk::testing
