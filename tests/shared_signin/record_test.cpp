#include <gtest/gtest.h>

#include "shared-signin/src/folder.hpp"
#include "shared-signin/src/record.hpp"

namespace {

using namespace kelmo::shared_signin;

const std::string good_token = "abcdefghijklmnop";  // 16 bytes

TEST(SharedRecordRules, lengths_and_alphabets_of_both_texts) {
  struct Case {
    std::string user_id, token;
    bool valid;
  };
  const Case cases[] = {
      {"u", good_token, true},
      {std::string(64, 'a'), good_token, true},
      {std::string(65, 'a'), good_token, false},
      {"", good_token, false},
      {"a.b", good_token, false},
      {"\xC3\xA9", good_token, false},
      {"Az09_-", good_token, true},
      {"u", std::string(15, 'a'), false},
      {"u", std::string(4096, 'a'), true},
      {"u", std::string(4097, 'a'), false},
      {"u", "AZaz09+-./=_~xyz", true},
      {"u", "abcdefghijklmno p", false},
      {"u", "abcdefghijklmno%", false},
      {"u", "abcdefghijklmno\xC3\xA9", false},
  };
  for (const auto& c : cases) {
    const auto record = make_shared_record(c.user_id, c.token);
    EXPECT_EQ(record.has_value(), c.valid) << c.user_id << " / " << c.token;
  }
}

TEST(SharedRecordRules, new_record_is_version_one_stamped_now) {
  const auto before = now_ms();
  const auto record = make_shared_record("user-1", good_token);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->v, 1);
  EXPECT_EQ(record->user_id, "user-1");
  EXPECT_EQ(record->refresh_token, good_token);
  EXPECT_GE(record->updated_at, before);
  EXPECT_LE(record->updated_at, now_ms());
}

TEST(SharedRecordText, is_compact_in_field_order) {
  const SharedRecord record{1, "user_1", "tok/en+=.~_-0123", 1700000000123};
  EXPECT_EQ(
      shared_record_to_json(record),
      R"({"v":1,"user_id":"user_1","refresh_token":"tok/en+=.~_-0123","updated_at":1700000000123})");
}

TEST(SharedRecordText, reads_back_what_it_writes) {
  const auto record = make_shared_record("u", good_token);
  ASSERT_TRUE(record);
  EXPECT_EQ(parse_shared_record(shared_record_to_json(*record)), record);
}

TEST(SharedRecordReader, accepts_lenient_forms) {
  struct Case {
    std::string text;
    std::int64_t updated_at;
  };
  const Case cases[] = {
      {R"({"refresh_token":"abcdefghijklmnop","v":1,"user_id":"u"})", 0},
      {R"( {"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop","updated_at":-5} )", -5},
      {R"({"v":1,"future":{"a":[1,{"b":null}]},"user_id":"u","refresh_token":"abcdefghijklmnop","x":2.5})",
       0},
      {R"([1,"u","abcdefghijklmnop"])", 0},
      {R"([1,"u","abcdefghijklmnop",42])", 42},
      {"{\"v\":1,\"user_id\":\"u\",\"refresh_token\":\"abcdefghijklmnop\"}\n", 0},
  };
  for (const auto& c : cases) {
    const auto record = parse_shared_record(c.text);
    ASSERT_TRUE(record) << c.text;
    EXPECT_EQ(record->user_id, "u");
    EXPECT_EQ(record->refresh_token, good_token);
    EXPECT_EQ(record->updated_at, c.updated_at) << c.text;
  }
}

TEST(SharedRecordReader, refuses_everything_else) {
  const std::string texts[] = {
      R"({"v":2,"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":1.0,"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":-1,"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":256,"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":"1","user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop",})",
      R"({"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop"}{"v":1})",
      R"({"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop"} x)",
      R"({"v":1,"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":1,"x":1,"x":2,"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":1,"user_id":"u"})",
      R"({"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop","updated_at":1.5})",
      R"({"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop","updated_at":9223372036854775808})",
      R"({"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop","updated_at":null})",
      R"({"v":1,"user_id":["u"],"refresh_token":"abcdefghijklmnop"})",
      R"({"v":1,"user_id":"u.x","refresh_token":"abcdefghijklmnop"})",
      R"({"v":1,"user_id":"u","refresh_token":"short"})",
      R"([1,"u"])",
      R"([1,"u","abcdefghijklmnop",1,2])",
      R"([1,"u",["abcdefghijklmnop"]])",
      R"("text")",
      "1",
      "",
      "{",
  };
  for (const auto& text : texts) EXPECT_FALSE(parse_shared_record(text)) << text;
}

TEST(SharedRecordReader, updated_at_keeps_the_full_signed_range) {
  const auto record = parse_shared_record(
      R"({"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop","updated_at":-9223372036854775808})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->updated_at, std::numeric_limits<std::int64_t>::min());
}

}  // namespace
