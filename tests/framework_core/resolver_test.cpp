#include "framework/core/invoke.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace fw {
namespace {

TEST(Resolver, AnswersOnceFromAnyThread) {
  std::vector<CommandResult> answers;
  Resolver resolver([&](CommandResult r) { answers.push_back(std::move(r)); });
  std::thread([resolver]() mutable { resolver.resolve(42); }).join();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(*answers[0], 42);
  EXPECT_TRUE(resolver.answered());
}

TEST(Resolver, RejectCarriesThePlainText) {
  std::optional<CommandResult> got;
  Resolver resolver([&](CommandResult r) { got = std::move(r); });
  resolver.reject("busy");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->error(), "busy");
}

TEST(ResolverDeathTest, ASecondAnswerEndsTheProcess) {
  Resolver resolver([](CommandResult) {});
  resolver.resolve(nullptr);
  EXPECT_DEATH(resolver.resolve(nullptr), "answered twice");
}

TEST(Resolver, DroppedWithoutAnswerRejectsSoThePageNeverWaitsForever) {
  std::optional<CommandResult> got;
  {
    Resolver resolver([&](CommandResult r) { got = std::move(r); });
  }
  ASSERT_TRUE(got);
  EXPECT_FALSE(*got);
}

}  // namespace
}  // namespace fw
