#include "framework/core/page_call.hpp"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/answer_text.hpp"

namespace {

using fw::answer_envelope;
using nlohmann::json;

TEST(AnswerEnvelope, a_failure_carries_its_text_as_a_json_string) {
  EXPECT_EQ(answer_envelope("7", fw::fail("no \"such\" folder\n")),
            "{\"id\":7,\"err\":\"no \\\"such\\\" folder\\n\"}");
}

TEST(AnswerEnvelope, an_answer_carries_its_value_as_the_json_library_writes_it) {
  const json value = {{"name", "caf\xC3\xA9"}, {"sizes", {1, 2.5, nullptr}}, {"ok", true}};
  EXPECT_EQ(answer_envelope("123456789012345", value),
            "{\"id\":123456789012345,\"ok\":" + value.dump() + "}");
  EXPECT_EQ(answer_envelope("0", json()), "{\"id\":0,\"ok\":null}");
}

TEST(AnswerEnvelope, tables_follow_the_value_with_their_paths) {
  json rows = json::array();
  for (int i = 0; i < 20; ++i) rows.push_back({{"i", i}, {"name", "n" + std::to_string(i)}});
  const json value = {{"entries", rows}, {"path", "/tmp"}};
  const json envelope = json::parse(answer_envelope("3", value));
  EXPECT_EQ(envelope["id"], 3);
  EXPECT_EQ(envelope["tables"], json::parse("[[\"entries\"]]"));
  EXPECT_EQ(fw::plain_json(fw::prebuilt_answer(envelope["ok"].dump(), {{"entries"}})), value);
  // Without tables the envelope says nothing of them.
  EXPECT_FALSE(json::parse(answer_envelope("3", rows[0])).contains("tables"));
}

TEST(AnswerEnvelope, a_prebuilt_answer_goes_as_it_was_written) {
  EXPECT_EQ(answer_envelope("9", fw::prebuilt_answer("[1,\"two\"]")),
            "{\"id\":9,\"ok\":[1,\"two\"]}");
}

}  // namespace
