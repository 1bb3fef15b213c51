/*
 * Pins the one-answer contract of Resolver: the tests give it a callback for the CommandResult,
 * then resolve, reject, answer twice or drop it, and check what arrived or that the process died.
 */
#include "framework/core/invoke.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace fw {
namespace {

TEST(Resolver, answers_once_from_any_thread) {
  std::vector<CommandResult> answers;
  Resolver resolver([&](CommandResult r) { answers.push_back(std::move(r)); });
  // The join puts the other thread's push_back before the reads below. The answer goes through a
  // captured copy, yet answered() must see it on the original.
  std::thread([resolver]() mutable { resolver.resolve(42); }).join();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(*answers[0], 42);
  EXPECT_TRUE(resolver.answered());
}

TEST(Resolver, reject_carries_the_plain_text) {
  std::optional<CommandResult> got;
  Resolver resolver([&](CommandResult r) { got = std::move(r); });
  resolver.reject("busy");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->error(), "busy");
}

TEST(ResolverDeathTest, a_second_answer_ends_the_process) {
  Resolver resolver([](CommandResult) {});
  resolver.resolve(nullptr);
  EXPECT_DEATH(resolver.resolve(nullptr), "answered twice");
}

TEST(Resolver, dropped_without_answer_rejects_so_the_page_never_waits_forever) {
  std::optional<CommandResult> got;
  {
    Resolver resolver([&](CommandResult r) { got = std::move(r); });
  }
  ASSERT_TRUE(got);
  EXPECT_FALSE(*got);
}

}  // namespace
}  // namespace fw
