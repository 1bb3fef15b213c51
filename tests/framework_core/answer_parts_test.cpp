/*
 * Covers the channel that lets records leave ahead of their answer. An AnswerParts queues the
 * tables given to send(), hands them out through take(), and at end() returns a JSON tail that
 * counts the parts pulled and carries those still waiting. PartStreams keeps such channels by
 * token, and finds one again only for a page of the same origin until it is closed.
 */
#include "framework/core/answer_parts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using fw::AnswerParts;
using fw::PartStreams;

const fw::TablePath entries{"entries"};

// Passes no wake function, so it takes what is queued now and stops at the first empty take().
std::vector<std::string> take_all(AnswerParts& parts) {
  std::vector<std::string> taken;
  bool ended = false;
  while (auto part = parts.take(ended, nullptr)) taken.push_back(*part);
  return taken;
}

TEST(AnswerParts, parts_leave_in_order_and_the_answer_carries_those_not_taken) {
  AnswerParts parts("7", 1 << 20);
  ASSERT_TRUE(parts.send(entries, R"([["a"],1])"));
  ASSERT_TRUE(parts.send(entries, R"([["a"],2])"));
  EXPECT_EQ(take_all(parts), (std::vector<std::string>{R"({"id":7,"part":[["a"],1]})",
                                                       R"({"id":7,"part":[["a"],2]})"}));
  ASSERT_TRUE(parts.send(entries, R"([["a"],3])"));
  ASSERT_TRUE(parts.send(entries, R"([["a"],4,5])"));
  // Parts already taken are only counted, while those still queued travel as bare tables without
  // the id wrapper.
  EXPECT_EQ(parts.end(),
            R"(,"parts":{"at":["entries"],"pulled":2,"late":[[["a"],3],[["a"],4,5]]})");
  EXPECT_FALSE(parts.send(entries, R"([["a"],6])")) << "nothing goes after the answer";
  // take() gives nothing both when no part is ready yet and when none will come; `ended` tells the
  // two apart.
  bool ended = false;
  EXPECT_FALSE(parts.take(ended, nullptr));
  EXPECT_TRUE(ended);
}

TEST(AnswerParts, an_answer_with_no_part_sent_ahead_is_left_as_it_is) {
  AnswerParts parts("1", 1 << 20);
  EXPECT_EQ(parts.end(), "");
}

TEST(AnswerParts, past_its_bound_nothing_more_goes_ahead_even_once_taken) {
  const std::string table = R"([["a"],"0123456789"])";
  // The bound counts the wrapped text. The literal already holds the closing brace, so two parts
  // fill the bound exactly and a third exceeds it.
  const std::size_t part_size = std::string_view(R"({"id":3,"part":})").size() + table.size();
  AnswerParts parts("3", 2 * part_size);
  ASSERT_TRUE(parts.send(entries, table));
  ASSERT_TRUE(parts.send(entries, table));
  EXPECT_FALSE(parts.send(entries, table)) << "too much waits to be taken";
  EXPECT_EQ(take_all(parts).size(), 2u);
  EXPECT_FALSE(parts.send(entries, table))
      << "the records refused stay for the answer, and so must every later one";
  // Refused tables appear neither in the count nor among the late ones, so the sender must keep
  // their records for the answer itself.
  EXPECT_EQ(parts.end(), R"(,"parts":{"at":["entries"],"pulled":2,"late":[]})");
}

TEST(AnswerParts, waiting_pulls_wake_in_turn_for_the_next_part_and_all_at_the_end) {
  AnswerParts parts("5", 1 << 20);
  std::vector<int> woken;
  // Starts as true so that the check after the first take() shows it being cleared.
  bool ended = true;
  EXPECT_FALSE(parts.take(ended, [&] { woken.push_back(1); }));
  EXPECT_FALSE(ended);
  EXPECT_FALSE(parts.take(ended, [&] { woken.push_back(2); }));
  // Joining the thread finishes its work before `woken` is read here.
  std::thread([&] { EXPECT_TRUE(parts.send(entries, "[[\"a\"],1]")); }).join();
  EXPECT_EQ(woken, std::vector<int>{1});
  EXPECT_EQ(take_all(parts).size(), 1u);
  // One part woke only the first waiter. The second is still waiting when the third joins it, and
  // end() wakes both in that order.
  EXPECT_FALSE(parts.take(ended, [&] { woken.push_back(3); }));
  parts.end();
  EXPECT_EQ(woken, (std::vector<int>{1, 2, 3})) << "each wake once, every one at the end";
}

constexpr const char* token = "0123456789abcdef0123456789abcdef";

TEST(PartStreams, a_stream_is_pulled_only_by_its_token_from_its_origin) {
  PartStreams streams;
  const auto parts = streams.open(token, "app://localhost/index.html", "1");
  ASSERT_TRUE(parts);
  // Path and fragment may differ; scheme and host are the same as when the stream was opened.
  EXPECT_EQ(streams.find(token, "app://localhost/other.html#x"), parts)
      << "the same document after history.pushState";
  struct Case {
    std::string token, href;
  };
  // In turn: a token wrong in its last digit, an empty token, another scheme, another host, and
  // text that is no address.
  const std::vector<Case> refused = {
      {"0123456789abcdef0123456789abcdee", "app://localhost/index.html"},
      {"", "app://localhost/index.html"},
      {token, "https://localhost/index.html"},
      {token, "app://other/index.html"},
      {token, "not an address"},
  };
  for (const Case& pull : refused)
    EXPECT_EQ(streams.find(pull.token, pull.href), nullptr) << pull.token << " " << pull.href;
  streams.close(token);
  EXPECT_EQ(streams.find(token, "app://localhost/index.html"), nullptr) << "closed";
}

TEST(PartStreams, only_fresh_tokens_open_streams_and_a_new_document_ends_them_all) {
  PartStreams streams;
  // A token is 32 lower-case hex digits. These have capitals, 4 characters, 33 characters, and a
  // "g" in the last place.
  for (const char* bad : {"0123456789ABCDEF0123456789ABCDEF", "0123",
                          "0123456789abcdef0123456789abcdefa", "0123456789abcdef0123456789abcdeg"})
    EXPECT_EQ(streams.open(bad, "app://localhost/", "1"), nullptr) << bad;
  ASSERT_TRUE(streams.open(token, "app://localhost/", "1"));
  EXPECT_EQ(streams.open(token, "app://localhost/", "2"), nullptr) << "a token in use";
  ASSERT_TRUE(streams.open("ffffffffffffffffffffffffffffffff", "app://localhost/", "3"));
  streams.close_all();
  EXPECT_EQ(streams.size(), 0u);
  EXPECT_EQ(streams.find(token, "app://localhost/"), nullptr);
}

}  // namespace
