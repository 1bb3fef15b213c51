/*
 * Keeps, under one mutex, a map from event name to listeners and a queue of the listener sets of
 * documents left behind. Leaving moves the whole map into the queue, grouped by document; bringing
 * back replays one queued entry into the map. Lookups hand out copies, so no caller holds a
 * pointer into the guarded state.
 */
#include "framework/core/event_listeners.hpp"

#include <algorithm>

namespace fw {

void EventListeners::add(std::string_view document, std::string_view event, std::uint64_t id) {
  std::lock_guard lock(mutex_);
  add_locked(document, event, id);
}

// The caller must hold mutex_: it is not recursive, so bring_back, which already holds it, would
// deadlock by calling add. Duplicates are not looked for; the same id added twice makes two
// entries, and remove takes one at a time.
void EventListeners::add_locked(std::string_view document, std::string_view event,
                                std::uint64_t id) {
  auto listening = by_event_.find(event);
  if (listening == by_event_.end()) listening = by_event_.try_emplace(std::string(event)).first;
  listening->second.push_back({std::string(document), id});
}

bool EventListeners::remove(std::string_view document, std::string_view event, std::uint64_t id) {
  std::lock_guard lock(mutex_);
  const auto listening = by_event_.find(event);
  if (listening == by_event_.end()) return false;
  std::vector<Listener>& listeners = listening->second;
  const auto found = std::find_if(listeners.begin(), listeners.end(), [&](const Listener& l) {
    return l.id == id && l.document == document;
  });
  if (found == listeners.end()) return false;
  listeners.erase(found);
  // An event without listeners leaves the map, so no empty lists pile up under names once used.
  if (listeners.empty()) by_event_.erase(listening);
  return true;
}

std::vector<std::string> EventListeners::documents_for(std::string_view event) const {
  std::vector<std::string> documents;
  std::lock_guard lock(mutex_);
  const auto listening = by_event_.find(event);
  if (listening == by_event_.end()) return documents;
  for (const Listener& listener : listening->second) {
    // A document listening to one event with ids 4 and 9 is still named once, at the place of its
    // first listener.
    if (std::find(documents.begin(), documents.end(), listener.document) == documents.end())
      documents.push_back(listener.document);
  }
  return documents;
}

void EventListeners::leave_documents() {
  std::lock_guard lock(mutex_);
  std::vector<LeftDocument> leaving;
  for (const auto& [event, listeners] : by_event_) {
    for (const Listener& listener : listeners) {
      auto left = std::find_if(leaving.begin(), leaving.end(), [&](const LeftDocument& d) {
        return d.document == listener.document;
      });
      if (left == leaving.end()) left = leaving.insert(leaving.end(), {listener.document, {}});
      left->listeners.emplace_back(event, listener.id);
    }
  }
  by_event_.clear();
  // The newest go to the back, so trimming at the front drops the oldest: with 8 kept and 2 more
  // left, the first 2 go.
  for (LeftDocument& document : leaving) left_.push_back(std::move(document));
  while (left_.size() > most_documents_kept) left_.pop_front();
}

bool EventListeners::bring_back(std::string_view document) {
  std::lock_guard lock(mutex_);
  const auto left = std::find_if(left_.begin(), left_.end(),
                                 [&](const LeftDocument& d) { return d.document == document; });
  if (left == left_.end()) return false;
  // The loop reads from the queued entry, so the entry is erased only afterwards.
  for (const auto& [event, id] : left->listeners) add_locked(document, event, id);
  left_.erase(left);
  return true;
}

}  // namespace fw
