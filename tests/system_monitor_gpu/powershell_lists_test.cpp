#include "src/system_monitor/powershell_lists.hpp"

#include <gtest/gtest.h>

#include "tests/support/stand_in_programs.hpp"

namespace kelmo::system_monitor {
namespace {

using kelmo::testing::StandInPrograms;
using nlohmann::json;

const std::string bom = "\xEF\xBB\xBF";

struct ListCase {
  std::string name;
  std::string output;  // what the stand-in powershell prints
  json value;          // what the page receives under the list's key
};

class ServiceList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ServiceList, passes_powershell_json_on_or_an_empty_array) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("powershell", 0, GetParam().output);
  EXPECT_EQ(services_list(), (json{{"services", GetParam().value}}));
}

const json two_services = json::parse(
    R"([{"Name":"a","DisplayName":"A","Status":"Running","StartType":"Automatic"},)"
    R"({"Name":"b","DisplayName":"B \u00e9","Status":"Stopped","StartType":"Disabled"}])");
const json one_service = two_services[0];

INSTANTIATE_TEST_SUITE_P(
    Outputs, ServiceList,
    ::testing::Values(ListCase{"array", two_services.dump(), two_services},
                      ListCase{"one_service_is_an_object", one_service.dump(), one_service},
                      ListCase{"trailing_line_break", two_services.dump() + "\r\n", two_services},
                      ListCase{"byte_order_mark", bom + two_services.dump() + "\n", two_services},
                      ListCase{"blanks_around", " \n\t" + one_service.dump() + " \n", one_service},
                      ListCase{"empty", "", json::array()},
                      ListCase{"only_blanks", "\r\n  \n", json::array()},
                      ListCase{"not_json", "Get-Service : Access denied\r\n", json::array()},
                      ListCase{"two_values", "[1] [2]", json::array()},
                      ListCase{"cut_off", R"([{"Name":"a")", json::array()},
                      ListCase{"null", "null", nullptr}),
    [](const auto& info) { return info.param.name; });

TEST(ServiceList, runs_powershell_with_the_service_script) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("powershell", 0, "[]");
  services_list();
  ASSERT_EQ(tools.calls("powershell").size(), 1u);
  EXPECT_EQ(tools.calls("powershell")[0],
            (std::vector<std::string>{"-NoProfile", "-Command", std::string(services_script)}));
}

TEST(ServiceList, is_an_empty_array_without_powershell) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  EXPECT_EQ(services_list(), (json{{"services", json::array()}}));
}

TEST(StartupList, runs_the_startup_script_and_passes_one_entry_on_as_an_object) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  const json entry = {{"Name", "sync"},
                      {"Command", "C:\\sync.exe /min"},
                      {"Location", "HKU\\...\\Run"},
                      {"User", "pc\\ana"}};
  tools.add("powershell", 0, bom + entry.dump() + "\r\n");
  EXPECT_EQ(startup_list(), (json{{"startup", entry}}));
  ASSERT_EQ(tools.calls("powershell").size(), 1u);
  EXPECT_EQ(tools.calls("powershell")[0],
            (std::vector<std::string>{"-NoProfile", "-Command", std::string(startup_script)}));
}

TEST(StartupList, is_an_empty_array_when_powershell_prints_no_json) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("powershell", 0, "WARNING: something\n");
  EXPECT_EQ(startup_list(), (json{{"startup", json::array()}}));
}

struct PidCase {
  std::string name;
  std::string output;
  std::vector<std::uint32_t> pids;
};

class AppWindows : public ::testing::TestWithParam<PidCase> {};

TEST_P(AppWindows, keeps_the_non_negative_integer_ids) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("powershell", 0, GetParam().output);
  EXPECT_EQ(app_windows_list(), (json{{"pids", GetParam().pids}}));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, AppWindows,
    ::testing::Values(
        PidCase{"one_process_is_a_number", "4242\r\n", {4242}},
        PidCase{"array_with_odd_members", R"([10,"x",-3,2.5,20,null,{"Id":5},[6]])", {10, 20}},
        PidCase{
            "low_32_bits_of_a_large_id", "[4294967297, 18446744073709551615]", {1, 4294967295u}},
        PidCase{"single_negative_number", "-7", {0}}, PidCase{"single_fraction", "1.5", {0}},
        PidCase{"single_text", R"("12")", {}}, PidCase{"empty_array", "[]", {}},
        PidCase{"empty_output", "", {}}, PidCase{"not_json", "Get-Process : error", {}},
        PidCase{"byte_order_mark", bom + "[1,2]", {1, 2}}),
    [](const auto& info) { return info.param.name; });

TEST(AppWindows, run_powershell_non_interactively) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("powershell", 0, "[]");
  app_windows_list();
  ASSERT_EQ(tools.calls("powershell").size(), 1u);
  EXPECT_EQ(tools.calls("powershell")[0],
            (std::vector<std::string>{"-NoProfile", "-NonInteractive", "-Command",
                                      std::string(app_windows_script)}));
}

TEST(AppWindows, are_none_without_powershell) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  EXPECT_EQ(app_windows_list(), (json{{"pids", json::array()}}));
}

}  // namespace
}  // namespace kelmo::system_monitor
