#include "src/main/names_by_length.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kelmo::shell {
namespace {

struct Named {
  std::string_view name;
  int id;
};

// A name far longer than any command of the shell has today.
constexpr Named table[] = {
    {"fm_list", 1},
    {"fm_copy", 2},
    {"a_command_whose_name_runs_to_forty_bytes", 3},
    {"x", 4},
};
using Table = NamesByLength<table>;

TEST(NamesByLength, the_groups_reach_the_longest_name_of_the_table) {
  static_assert(Table::longest == 40);
  for (const Named& entry : table) {
    const Named* found = Table::find(entry.name);
    ASSERT_NE(found, nullptr) << entry.name;
    EXPECT_EQ(found->id, entry.id);
  }
}

TEST(NamesByLength, only_the_whole_name_matches) {
  const std::string names[] = {"",
                               "fm_lis",
                               "fm_listx",
                               "FM_LIST",
                               "fm_list ",
                               "fm_move",
                               "y",
                               "a_command_whose_name_runs_to_forty_bytes!",
                               std::string(1000, 'a')};
  for (const std::string& name : names) EXPECT_EQ(Table::find(name), nullptr) << name;
}

}  // namespace
}  // namespace kelmo::shell
