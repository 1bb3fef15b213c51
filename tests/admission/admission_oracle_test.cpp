// A million random page calls, seeded, each judged by the framework's
// admission and by the oracle of admission_cases.hpp: not one may differ.
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/core/acl.hpp"
#include "manifest/generated_context.hpp"
#include "tests/admission/admission_cases.hpp"

namespace kelmo::admission {
namespace {

TEST(AdmissionOracle, grants_exactly_the_148_names_of_the_rules) {
  std::size_t core_granted = 0;
  for (const Facility& facility : core) core_granted += facility.granted.size();
  ASSERT_EQ(own_commands.size(), 56u);
  ASSERT_EQ(core_granted, 92u);
  ASSERT_EQ(granted_commands().size(), 148u);
  const fw::ResolvedCapability capability = generated_context(nullptr).capability;
  std::set<std::string> allowed;
  for (const auto& [name, grants] : capability.allowed) allowed.insert(name);
  EXPECT_EQ(allowed, granted_commands());
}

TEST(AdmissionOracle, a_million_random_calls_get_the_answer_of_the_rules) {
  const fw::ResolvedCapability capability = generated_context(nullptr).capability;
  CallMaker maker(20260414);
  constexpr int calls = 1'000'000;
  int admitted_count = 0;
  int wrong = 0;
  for (int i = 0; i < calls; ++i) {
    const Call call = maker.next();
    const std::string& page = call.frame ? call.frame->text : call.top.text;
    const bool answer = fw::admits(capability, {call.command, call.window_label, "", page});
    const bool expected = admitted(call);
    admitted_count += expected ? 1 : 0;
    if (answer != expected && ++wrong <= 20) {
      ADD_FAILURE() << "call " << i << ": " << call.command << " from window \""
                    << call.window_label << "\" on " << page << (call.frame ? " (a frame)" : "")
                    << ": admission says " << answer << ", the rules say " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  std::printf("%d of %d calls admitted\n", admitted_count, calls);
  // The run means something only when both answers are common.
  EXPECT_GT(admitted_count, calls / 40);
  EXPECT_LT(admitted_count, calls / 2);
}

}  // namespace
}  // namespace kelmo::admission
