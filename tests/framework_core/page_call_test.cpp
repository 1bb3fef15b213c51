/*
 * Follows a page's call from its text to the answer sent back. split_call cuts the text into
 * document mark, address, id, name and arguments; read_call parses the last two into an Invoke and
 * refuses JSON that nests too deep. answer_envelope then writes the result under the same id, as
 * "ok" or "err". Most tests go through the helper `read`, which chains the first two steps.
 */
#include "framework/core/page_call.hpp"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/answer_text.hpp"
#include "framework/core/page_input.hpp"

namespace {

using fw::answer_envelope;
using fw::max_argument_depth;
using fw::read_call;
using fw::split_call;
using nlohmann::json;

// Wraps `core` in as many arrays as asked: two levels give [[0]].
std::string nested(std::size_t levels, std::string_view core = "0") {
  return std::string(levels, '[') + std::string(core) + std::string(levels, ']');
}

// Reads a call that the document marked "mark" sent.
fw::Result<fw::Invoke> read(std::string_view text) {
  // The first line is supplied here, so the texts in the tests start with the address.
  const std::string marked = "mark\n" + std::string(text);
  const auto raw = split_call(marked);
  if (!raw) return fw::fail("unsplit");
  return read_call(*raw, "main");
}

TEST(PageCall, splits_mark_address_id_name_and_arguments) {
  // Only the first four line breaks separate. The one inside the arguments stays part of them.
  const auto raw =
      split_call("0f9e\napp://localhost/index.html\n17\n\"fm_list\"\n{\"path\":\"/a\nb\"}");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->document, "0f9e");
  EXPECT_EQ(raw->href, "app://localhost/index.html");
  EXPECT_EQ(raw->id, "17");
  EXPECT_EQ(raw->name, "\"fm_list\"");
  EXPECT_EQ(raw->args, "{\"path\":\"/a\nb\"}");
}

TEST(PageCall, refuses_texts_without_every_line_or_a_decimal_id) {
  // The ids refused here are empty, signed, mixed with a letter, or 16 digits long.
  for (const char* text : {"", "m\nhref", "m\nhref\n1", "m\nhref\n1\n\"x\"", "href\n1\n\"x\"\n{}",
                           "m\nhref\n\n\"x\"\n{}", "m\nhref\n-1\n\"x\"\n{}",
                           "m\nhref\n1a\n\"x\"\n{}", "m\nhref\n1234567890123456\n\"x\"\n{}"})
    EXPECT_FALSE(split_call(text)) << text;
  // Fifteen digits are still accepted; any such number lies below 2^53 and is exact as a
  // JavaScript number.
  EXPECT_TRUE(split_call("m\nhref\n123456789012345\n\"x\"\n{}"));
}

TEST(PageCall, reads_the_call_with_the_sending_documents_mark_and_address) {
  const auto call = read("https://app.kelmo.io/x\n3\n\"fm_list\"\n{\"path\":\"/tmp\"}");
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->command, "fm_list");
  EXPECT_EQ(call->args, (nlohmann::json{{"path", "/tmp"}}));
  EXPECT_EQ(call->window_label, "main");
  EXPECT_EQ(call->page_url, "https://app.kelmo.io/x");
  EXPECT_EQ(call->document, "mark");
}

TEST(PageCall, refuses_a_name_that_is_not_a_text_and_arguments_that_are_not_json) {
  // The name has to be a JSON string, so the bare word is refused just like the array and the
  // number. The very deep one must end in the same error and not exhaust the stack.
  const std::string names[] = {"fm_list", "[\"fm_list\"]", "7", nested(100000, "\"x\"")};
  for (const std::string& name : names)
    EXPECT_EQ(read("h\n1\n" + name + "\n{}").error(),
              "malformed page call: the command name is not a text");
  EXPECT_EQ(read("h\n1\n\"fm_list\"\n{\"path\":").error(),
            "the arguments of fm_list are not valid JSON");
}

TEST(PageCall, arguments_may_nest_to_the_limit_and_not_one_level_more) {
  // The limit applies to the value of an argument: the object around it adds a level that is not
  // counted, so this text is 257 levels deep and still passes.
  const std::string at_limit = "{\"path\":" + nested(max_argument_depth) + "}";
  const auto call = read("h\n1\n\"fm_list\"\n" + at_limit);
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->args, nlohmann::json::parse(at_limit));
  EXPECT_EQ(read("h\n1\n\"fm_list\"\n{\"path\":" + nested(max_argument_depth + 1) + "}").error(),
            "the arguments of fm_list nest deeper than 256 levels");
  // Objects count like arrays.
  std::string objects = "0";
  // The <= makes one object more than the limit allows, 257 in all.
  for (std::size_t i = 0; i <= max_argument_depth; ++i) objects = "{\"k\":" + objects + "}";
  EXPECT_EQ(read("h\n1\n\"x\"\n{\"a\":" + objects + "}").error(),
            "the arguments of x nest deeper than 256 levels");
}

TEST(PageCall, a_payload_past_the_limit_is_refused_by_the_name_of_its_event) {
  const std::string deep = nested(100000);
  // The event name is found although it comes after the payload that is too deep.
  EXPECT_EQ(
      read("h\n1\n\"plugin:event|emit\"\n{\"payload\":" + deep + ",\"event\":\"tick\"}").error(),
      "the payload of the event tick nests deeper than 256 levels");
  EXPECT_EQ(
      read("h\n1\n\"plugin:event|emit_to\"\n{\"target\":\"main\",\"event\":\"tick\",\"payload\":" +
           nested(max_argument_depth + 1) + "}")
          .error(),
      "the payload of the event tick nests deeper than 256 levels");
  // Without a readable event name, the command is named.
  EXPECT_EQ(read("h\n1\n\"plugin:event|emit\"\n{\"event\":" + deep + "}").error(),
            "the arguments of plugin:event|emit nest deeper than 256 levels");
  // Here the arguments are not an object at all, so there is no event name to look for.
  EXPECT_EQ(read("h\n1\n\"plugin:event|emit\"\n" + deep).error(),
            "the arguments of plugin:event|emit nest deeper than 256 levels");
  EXPECT_TRUE(read("h\n1\n\"plugin:event|emit\"\n{\"event\":\"tick\",\"payload\":" +
                   nested(max_argument_depth) + "}"));
}

TEST(PageCall, brackets_inside_strings_do_not_count) {
  const std::string brackets(5000, '[');
  // The escaped quote between the two runs must not end the string, or the second 5000 brackets
  // would count as nesting.
  const auto call = read("h\n1\n\"fm_list\"\n{\"path\":\"" + brackets + "\\\"" + brackets + "\"}");
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->args["path"], brackets + "\"" + brackets);
}

struct DepthCase {
  const char* text;
  std::size_t depth;  // the deepest nesting of the text
};

TEST(PageInput, measures_the_nesting_of_json_text) {
  // Brackets in strings do not count, even when the string never ends, and an escaped backslash
  // does not hide the quote after it. Closing brackets without an opening one do not push the
  // depth below zero, so "]]]][[" measures 2.
  const DepthCase cases[] = {
      {"", 0},          {"0", 0},           {"\"[[[\"", 0},       {"[]", 1},
      {"{}", 1},        {"[[],[]]", 2},     {"[{\"a\":[1]}]", 3}, {"[\"]\",[[", 3},
      {"\"\\\"[\"", 0}, {"[\"\\\\\",[", 2}, {"]]]][[", 2},        {"\"unterminated [[[", 0},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(fw::json_nests_deeper_than(c.text, c.depth)) << c.text;
    // Testing at the depth and one below pins the exact value. Depth 0 is left out because
    // subtracting 1 from an unsigned zero wraps around.
    if (c.depth > 0) {
      EXPECT_TRUE(fw::json_nests_deeper_than(c.text, c.depth - 1)) << c.text;
    }
  }
}

TEST(AnswerEnvelope, a_failure_carries_its_text_as_a_json_string) {
  // The id goes out as a bare number, without quotes.
  EXPECT_EQ(answer_envelope("7", fw::fail("no \"such\" folder\n")),
            "{\"id\":7,\"err\":\"no \\\"such\\\" folder\\n\"}");
}

TEST(AnswerEnvelope, an_answer_carries_its_value_as_the_json_library_writes_it) {
  const json value = {{"name", "caf\xC3\xA9"}, {"sizes", {1, 2.5, nullptr}}, {"ok", true}};
  EXPECT_EQ(answer_envelope("123456789012345", value),
            "{\"id\":123456789012345,\"ok\":" + value.dump() + "}");
  // A default json is null, and it still gets its "ok" key, so success can be told from failure.
  EXPECT_EQ(answer_envelope("0", json()), "{\"id\":0,\"ok\":null}");
}

TEST(AnswerEnvelope, tables_follow_the_value_with_their_paths) {
  json rows = json::array();
  for (int i = 0; i < 20; ++i) rows.push_back({{"i", i}, {"name", "n" + std::to_string(i)}});
  const json value = {{"entries", rows}, {"path", "/tmp"}};
  const json envelope = json::parse(answer_envelope("3", value));
  EXPECT_EQ(envelope["id"], 3);
  // A list of paths, each itself a list of steps; the single table is one step down.
  EXPECT_EQ(envelope["tables"], json::parse("[[\"entries\"]]"));
  // The value under "ok" is still in table form, so it is joined with its path again and made
  // plain before the comparison.
  EXPECT_EQ(fw::plain_json(fw::prebuilt_answer(envelope["ok"].dump(), {{"entries"}})), value);
  // Without tables the envelope says nothing of them.
  EXPECT_FALSE(json::parse(answer_envelope("3", rows[0])).contains("tables"));
}

TEST(AnswerEnvelope, a_prebuilt_answer_goes_as_it_was_written) {
  // Given without table paths, the text is copied into the envelope and no "tables" key follows.
  EXPECT_EQ(answer_envelope("9", fw::prebuilt_answer("[1,\"two\"]")),
            "{\"id\":9,\"ok\":[1,\"two\"]}");
}

}  // namespace
