/*
 * Checks the record of which documents listen for which event. Listeners are added and removed by
 * document, event and id, while lookups answer with documents, so several listeners of one
 * document count once. Documents that are left fall silent but are kept for a while, and
 * bring_back makes their listeners count again.
 */
#include "framework/core/event_listeners.hpp"

#include <gtest/gtest.h>

namespace fw {
namespace {

using Documents = std::vector<std::string>;

TEST(EventListeners, names_each_listening_document_once_in_the_order_it_first_listened) {
  EventListeners listeners;
  listeners.add("b", "pty-data", 1);
  listeners.add("a", "pty-data", 2);
  listeners.add("b", "pty-data", 3);
  listeners.add("c", "pty-exit", 4);
  // Document "b" comes first through id 1, and its second listener, id 3, adds no second entry.
  EXPECT_EQ(listeners.documents_for("pty-data"), (Documents{"b", "a"}));
  EXPECT_EQ(listeners.documents_for("pty-exit"), (Documents{"c"}));
  EXPECT_EQ(listeners.documents_for("pty"), Documents{});
}

TEST(EventListeners, a_listener_goes_only_when_its_own_document_removes_it) {
  EventListeners listeners;
  listeners.add("a", "ping", 1);
  listeners.add("a", "ping", 2);
  // The steps run in turn on the same listeners, so their order matters: `left` is what remains
  // after each one.
  const struct {
    const char* document;
    const char* event;
    std::uint64_t id;
    bool removed;
    Documents left;
  } steps[] = {
      {"b", "ping", 1, false, {"a"}},  // another document's
      {"a", "pong", 1, false, {"a"}},  // another event's
      {"a", "ping", 3, false, {"a"}},  // no such id
      {"a", "ping", 1, true, {"a"}},   // one of the two
      {"a", "ping", 1, false, {"a"}},  // already gone
      {"a", "ping", 2, true, {}},      // the last
  };
  for (const auto& step : steps) {
    EXPECT_EQ(listeners.remove(step.document, step.event, step.id), step.removed)
        << step.document << " " << step.event << " " << step.id;
    EXPECT_EQ(listeners.documents_for("ping"), step.left);
  }
}

TEST(EventListeners, a_document_left_hears_nothing_until_it_is_brought_back) {
  EventListeners listeners;
  listeners.add("a", "ping", 1);
  listeners.add("a", "pong", 2);
  listeners.add("b", "ping", 3);
  listeners.leave_documents();
  EXPECT_EQ(listeners.documents_for("ping"), Documents{});
  EXPECT_EQ(listeners.documents_for("pong"), Documents{});
  // Added after the leaving, so "c" is not among the documents left and hears pings at once.
  listeners.add("c", "ping", 4);

  EXPECT_TRUE(listeners.bring_back("a"));
  // A document brought back goes behind those now listening, although "a" listened before "c". "b"
  // stays silent until it is brought back itself.
  EXPECT_EQ(listeners.documents_for("ping"), (Documents{"c", "a"}));
  EXPECT_EQ(listeners.documents_for("pong"), (Documents{"a"}));
  EXPECT_FALSE(listeners.bring_back("a")) << "brought back once";
  EXPECT_FALSE(listeners.bring_back("d")) << "never listened";
  // Its listeners are its own again, to remove.
  EXPECT_TRUE(listeners.remove("a", "pong", 2));
  EXPECT_EQ(listeners.documents_for("pong"), Documents{});
}

TEST(EventListeners, keeps_the_listeners_of_the_latest_documents_left) {
  EventListeners listeners;
  // Two more than are kept, so the two oldest, documents 0 and 1, are forgotten and the rest can
  // be brought back.
  const std::size_t documents = EventListeners::most_documents_kept + 2;
  for (std::size_t n = 0; n < documents; ++n) {
    listeners.add("document " + std::to_string(n), "ping", n);
    listeners.leave_documents();
  }
  for (std::size_t n = 0; n < documents; ++n)
    EXPECT_EQ(listeners.bring_back("document " + std::to_string(n)), n >= 2) << n;
}

}  // namespace
}  // namespace fw
