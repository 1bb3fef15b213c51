// The test helper hands every variable it is given to the tests, not only
// the first: several test modules depend on more than one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(TestEnvironment, every_variable_given_to_the_test_helper_is_set) {
  const char* first = std::getenv("KELMO_TEST_FIRST");
  const char* second = std::getenv("KELMO_TEST_SECOND");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(first), "one");
  EXPECT_EQ(std::string(second), "two");
}

}  // namespace
