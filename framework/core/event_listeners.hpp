// Which documents of one window listen for which events. An event goes only
// to a document that asked for it through an admitted listen call, so a page
// the window moves on to hears nothing meant for the page before it.
// Documents are named by the mark their bridge gave them, which also goes
// with every event delivered to them. Safe from any thread.
//
// When the window moves on, the documents it leaves stop hearing events,
// but their listeners are kept for a while: a webview may bring a document
// back whole from its back/forward cache, and that document does not listen
// again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

class EventListeners {
 public:
  // The documents left whose listeners are kept, the latest ones.
  static constexpr std::size_t most_documents_kept = 8;

  // Listener `id` of `event`, registered by `document`.
  void add(std::string_view document, std::string_view event, std::uint64_t id);
  // Removes the listener; only the document that registered it can. False
  // when it had none such.
  bool remove(std::string_view document, std::string_view event, std::uint64_t id);
  // The documents that listen for `event`, each once, in the order they
  // first listened.
  std::vector<std::string> documents_for(std::string_view event) const;
  // The window holds a new top document: every earlier one stops hearing
  // events, and its listeners are kept (most_documents_kept).
  void leave_documents();
  // Document `document`, left before, is the window's top document again:
  // it hears what it listened for. False when none of its listeners is kept.
  bool bring_back(std::string_view document);

 private:
  struct Listener {
    std::string document;
    std::uint64_t id;
  };
  // A document left, with what it listened for: (event, id) pairs.
  struct LeftDocument {
    std::string document;
    std::vector<std::pair<std::string, std::uint64_t>> listeners;
  };
  void add_locked(std::string_view document, std::string_view event, std::uint64_t id);

  mutable std::mutex mutex_;
  std::map<std::string, std::vector<Listener>, std::less<>> by_event_;
  std::deque<LeftDocument> left_;
};

}  // namespace fw
