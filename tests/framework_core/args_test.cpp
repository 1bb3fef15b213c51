/*
 * Checks the readers that turn the JSON arguments of a command into typed values. `arg` demands a
 * value and `opt_arg` allows its absence; both give a result that holds either the value or an
 * error text. The helper `call` wraps the arguments in an Invoke with a fixed command name, which
 * is why fm_list turns up in the expected errors.
 */
#include "framework/core/args.hpp"

#include <gtest/gtest.h>

namespace fw {
namespace {

using nlohmann::json;

Invoke call(json args) {
  Invoke invoke;
  invoke.command = "fm_list";
  invoke.args = std::move(args);
  return invoke;
}

TEST(ArgumentReaders, required_text_is_read_and_missing_is_refused_with_name_and_command) {
  EXPECT_EQ(*arg<std::string>(call({{"path", "/tmp"}}), "path"), "/tmp");
  const auto missing = arg<std::string>(call(json::object()), "path");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "invalid argument `path` of command fm_list: missing");
  EXPECT_FALSE(arg<std::string>(call({{"path", nullptr}}), "path"));
}

TEST(ArgumentReaders, optional_treats_absent_and_null_alike_but_refuses_a_wrong_type) {
  // There are two layers here: the star unwraps a successful read, and nullopt inside it means
  // that no value was given.
  EXPECT_EQ(*opt_arg<std::uint32_t>(call(json::object()), "limit"), std::nullopt);
  EXPECT_EQ(*opt_arg<std::uint32_t>(call({{"limit", nullptr}}), "limit"), std::nullopt);
  EXPECT_EQ(*opt_arg<std::uint32_t>(call({{"limit", 1000}}), "limit"), 1000u);
  EXPECT_FALSE(opt_arg<std::uint32_t>(call({{"limit", "1000"}}), "limit"));
}

// Each flag tells whether the value can be read as that integer type.
struct NumberCase {
  json value;
  bool u8_ok, u64_ok, i32_ok;
};

TEST(ArgumentReaders, whole_numbers_refuse_negatives_fractions_other_types_and_overflow) {
  // The values sit on both sides of the type limits: 255 and 256 for u8, the largest u64, and one
  // below the smallest i32. 3.0 passes because it is whole, while true does not pass as 1.
  const NumberCase cases[] = {
      {json(0), true, true, true},
      {json(255), true, true, true},
      {json(256), false, true, true},
      {json(-1), false, false, true},
      {json(1.5), false, false, false},
      {json(3.0), true, true, true},
      {json("3"), false, false, false},
      {json(true), false, false, false},
      {json(std::uint64_t{18446744073709551615u}), false, true, false},
      {json(std::int64_t{-2147483649}), false, false, false},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(bool(arg<std::uint8_t>(call({{"n", c.value}}), "n")), c.u8_ok);
    EXPECT_EQ(bool(arg<std::uint64_t>(call({{"n", c.value}}), "n")), c.u64_ok);
    EXPECT_EQ(bool(arg<std::int32_t>(call({{"n", c.value}}), "n")), c.i32_ok);
  }
  EXPECT_EQ(arg<std::uint8_t>(call({{"n", 256}}), "n").error(),
            "invalid argument `n` of command fm_list: expected a whole number from 0 to 255");
}

TEST(ArgumentReaders, bools_floats_and_text_lists) {
  EXPECT_TRUE(*arg<bool>(call({{"b", true}}), "b"));
  EXPECT_FALSE(arg<bool>(call({{"b", 1}}), "b"));
  EXPECT_FLOAT_EQ(*arg<float>(call({{"rate", 1.25}}), "rate"), 1.25f);
  // A whole number is accepted where a floating-point one is asked for.
  EXPECT_DOUBLE_EQ(*arg<double>(call({{"rate", 2}}), "rate"), 2.0);
  EXPECT_EQ(arg<float>(call({{"rate", "fast"}}), "rate").error(),
            "invalid argument `rate` of command fm_list: expected a number");
  EXPECT_EQ(*arg<std::vector<std::string>>(call({{"paths", {"a", "b"}}}), "paths"),
            (std::vector<std::string>{"a", "b"}));
  // One element of the wrong type refuses the whole list.
  EXPECT_FALSE(arg<std::vector<std::string>>(call({{"paths", {"a", 1}}}), "paths"));
  EXPECT_FALSE(arg<std::vector<std::string>>(call({{"paths", "a"}}), "paths"));
}

TEST(ArgumentReaders, arguments_that_are_not_an_object_are_missing) {
  // An array that contains the text "path" still has no argument of that name.
  EXPECT_FALSE(arg<std::string>(call(json::array({"path"})), "path"));
  EXPECT_FALSE(arg<std::string>(call(json("path")), "path"));
}

}  // namespace
}  // namespace fw
