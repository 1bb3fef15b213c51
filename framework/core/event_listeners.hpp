// Which documents of one window listen for which events. An event goes only
// to a document that asked for it through an admitted listen call, so a page
// the window moves on to hears nothing meant for the page before it.
// Documents are named by the mark their bridge gave them, which also goes
// with every event delivered to them. Safe from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class EventListeners {
 public:
  // Listener `id` of `event`, registered by `document`.
  void add(std::string_view document, std::string_view event, std::uint64_t id);
  // Removes the listener; only the document that registered it can. False
  // when it had none such.
  bool remove(std::string_view document, std::string_view event, std::uint64_t id);
  // The documents that listen for `event`, each once, in the order they
  // first listened.
  std::vector<std::string> documents_for(std::string_view event) const;
  // The window holds a new top document: every earlier one is gone.
  void clear();

 private:
  struct Listener {
    std::string document;
    std::uint64_t id;
  };
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<Listener>, std::less<>> by_event_;
};

}  // namespace fw
