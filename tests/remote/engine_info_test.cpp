// What the engine prints about itself, made into the page's answer.
#include <gtest/gtest.h>

#include "src/remote/engine_info.hpp"

namespace {

using kelmo::remote::engine_info_from_output;
using nlohmann::json;

struct InfoCase {
  const char* name;
  const char* output;
  json want;
};

class EngineInfo : public ::testing::TestWithParam<InfoCase> {};

TEST_P(EngineInfo, answers_the_engine_object_with_installed_and_a_hidden_id) {
  EXPECT_EQ(engine_info_from_output(GetParam().output), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, EngineInfo,
    ::testing::Values(
        InfoCase{"banner_then_running_service",
                 "Kelmo Remote Desktop 2.1\n{\"id\":\"123 456 789\",\"service\":true,\"v\":2}",
                 {{"id", "123 456 789"}, {"installed", true}, {"service", true}, {"v", 2}}},
        InfoCase{"service_off_hides_the_id",
                 "{\"id\":\"123\",\"service\":false}",
                 {{"id", nullptr}, {"installed", true}, {"service", false}}},
        InfoCase{"service_as_text_is_not_on",
                 "{\"id\":\"123\",\"service\":\"true\"}",
                 {{"id", nullptr}, {"installed", true}, {"service", "true"}}},
        InfoCase{"nothing_printed", "", {{"id", nullptr}, {"installed", true}}},
        InfoCase{"installed_false_is_overwritten",
                 "{\"installed\":false,\"service\":true,\"id\":\"7\"}",
                 {{"id", "7"}, {"installed", true}, {"service", true}}},
        InfoCase{"broken_object", "{\"id\":", {{"id", nullptr}, {"installed", true}}},
        InfoCase{"text_after_the_object", "{\"a\":1} tail", {{"id", nullptr}, {"installed", true}}},
        InfoCase{"first_object_line_wins_even_when_broken",
                 "{broken\n{\"service\":true,\"id\":\"9\"}",
                 {{"id", nullptr}, {"installed", true}}},
        InfoCase{"indented_object_with_crlf_lines",
                 "hello\r\n   {\"service\":true,\"id\":\"5\"}  \r\nbye\r\n",
                 {{"id", "5"}, {"installed", true}, {"service", true}}},
        InfoCase{"no_object_line", "ready\nset\n", {{"id", nullptr}, {"installed", true}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
