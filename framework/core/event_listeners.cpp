#include "framework/core/event_listeners.hpp"

#include <algorithm>

namespace fw {

void EventListeners::add(std::string_view document, std::string_view event, std::uint64_t id) {
  std::lock_guard lock(mutex_);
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
  if (listeners.empty()) by_event_.erase(listening);
  return true;
}

std::vector<std::string> EventListeners::documents_for(std::string_view event) const {
  std::vector<std::string> documents;
  std::lock_guard lock(mutex_);
  const auto listening = by_event_.find(event);
  if (listening == by_event_.end()) return documents;
  for (const Listener& listener : listening->second) {
    if (std::find(documents.begin(), documents.end(), listener.document) == documents.end())
      documents.push_back(listener.document);
  }
  return documents;
}

void EventListeners::clear() {
  std::lock_guard lock(mutex_);
  by_event_.clear();
}

}  // namespace fw
