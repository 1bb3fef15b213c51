/*
 * Tests the folder walk behind the name search and the totals in an item's properties. Listing
 * order depends on the file system, so the ordering tests work out what they expect from the same
 * listing instead of fixing it. The later tests compare the search on a wide tree with a plain
 * one-at-a-time walk, then send results ahead through fw::AnswerParts and check that the joined
 * pieces equal the answer given at once. The local search_names() turns the search's answer into
 * plain JSON records for these comparisons.
 */
#include "src/file_manager/tree_walk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>

#include "framework/core/answer_parts.hpp"
#include "framework/core/answer_text.hpp"
#include "platform/file_facts.hpp"
#include "temp_tree.hpp"

namespace {

using kelmo::file_manager::describe_with_totals;
using kelmo::file_manager::testing::TempTree;
using nlohmann::json;

// The search's answer as the page holds it.
json search_names(const std::string& root, std::string_view query, std::uint64_t limit,
                  std::size_t cap = kelmo::file_manager::search_entry_cap) {
  // The qualified name is needed: the bare one would call this wrapper again.
  return fw::plain_json(kelmo::file_manager::search_names(root, query, limit, cap));
}

std::vector<std::string> names_of(const json& result) {
  std::vector<std::string> names;
  for (const json& entry : result["entries"]) names.push_back(entry["name"]);
  return names;
}

// The order the walk meets entries depends on the enumeration's order, so
// the expected order is worked out from it: a folder's entries first, then
// the folders met in it, the last one met first.
std::vector<std::string> enumeration_order(const std::string& folder) {
  std::vector<std::string> names;
  for (auto reader = platform::FolderReader::open(folder); auto entry = reader->next();)
    names.push_back(entry->name);
  return names;
}

TEST(Search, both_sides_are_lower_cased) {
  TempTree tree;
  tree.file("report.pdf");
  tree.file("sub/Report.PDF");
  tree.file("other.txt");
  const json result = search_names(tree.root(), "PDF", 500);
  auto names = names_of(result);
  // Sorting removes the dependence on listing order. Capitals come before small letters in byte
  // order, so "Report.PDF" is first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Report.PDF", "report.pdf"}));
  EXPECT_EQ(result["complete"], true);
  // rfind with position 0 can only match at the start, so this tests that the path begins with the
  // root.
  EXPECT_EQ(result["entries"][0]["path"].get<std::string>().rfind(tree.root(), 0), 0u);
}

TEST(Search, limit_and_complete_rule) {
  TempTree tree;
  tree.file("one.md");
  tree.file("deep/two.md");
  tree.file("deep/other.txt");
  // A result is complete only when fewer than `limit` matches were found. With two matches, the
  // limits 0 and 2 are both reached and give false, while 3 is not and gives true.
  const json none = search_names(tree.root(), "md", 0);
  EXPECT_EQ(none["entries"], json::array());
  EXPECT_EQ(none["complete"], false);
  const json exact = search_names(tree.root(), "md", 2);
  EXPECT_EQ(exact["entries"].size(), 2u);
  EXPECT_EQ(exact["complete"], false);  // exactly `limit` found: not known to be all
  const json more = search_names(tree.root(), "md", 3);
  EXPECT_EQ(more["entries"].size(), 2u);
  EXPECT_EQ(more["complete"], true);
}

TEST(Search, the_entry_cap_ends_the_walk_and_the_search_is_incomplete) {
  TempTree tree;
  // The empty query used below matches every name, so with a limit of 100 only the cap can cut
  // these five entries short.
  for (int i = 0; i < 5; ++i) tree.file("f" + std::to_string(i));
  EXPECT_EQ(search_names(tree.root(), "", 100, 5)["complete"], true);  // exactly the cap: whole
  const json capped = search_names(tree.root(), "", 100, 4);
  EXPECT_EQ(capped["entries"].size(), 4u);
  EXPECT_EQ(capped["complete"], false);
}

TEST(Search, walk_order_reads_a_folder_before_what_lies_below_it) {
  TempTree tree;
  tree.file("a/in-a");
  tree.file("b.txt");
  tree.file("c/in-c");
  std::vector<std::string> expected;
  std::vector<std::string> folders;
  // The folders met are handled like a stack. If the listing gives a, b.txt, c, the expected names
  // are a, b.txt, c, in-c, in-a.
  for (const std::string& name : enumeration_order(tree.root())) {
    expected.push_back(name);
    if (name != "b.txt") folders.push_back(name);
  }
  for (const std::string& folder : std::views::reverse(folders)) expected.push_back("in-" + folder);
  EXPECT_EQ(names_of(search_names(tree.root(), "", 500)), expected);
}

TEST(Search, links_are_answered_but_never_entered) {
  TempTree tree;
  tree.file("elsewhere/match-inside");
  // The target lies outside the searched root, so "match-inside" could turn up only if the walk
  // went through the link. The single result is the link itself, with "dir" telling the kind of
  // its target.
  tree.link("root/match-link", tree.path("elsewhere"));
  const json result = search_names(tree.path("root"), "match", 500);
  ASSERT_EQ(result["entries"].size(), 1u);
  EXPECT_EQ(result["entries"][0]["link"], true);
  EXPECT_EQ(result["entries"][0]["dir"], true);
}

TEST(Search, a_root_that_cannot_be_listed_gives_an_empty_complete_result) {
  TempTree tree;
  EXPECT_EQ(search_names(tree.path("absent"), "x", 500),
            json::parse(R"({"complete":true,"entries":[]})"));
  // Nothing is found under a plain file, yet a limit of 0 counts as reached, so the result is not
  // complete.
  EXPECT_EQ(search_names(tree.file("file"), "x", 0)["complete"], false);
}

TEST(Props, a_file_has_no_totals) {
  TempTree tree;
  const auto record = describe_with_totals(tree.file("x.txt", "abc"));
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->contains("contains"));
  EXPECT_EQ((*record)["size"], 3);
}

TEST(Props, a_folder_counts_its_whole_tree_and_links_as_files) {
  TempTree tree;
  tree.file("top/a.bin", std::string(100, 'a'));
  tree.file("top/sub/b.bin", std::string(20, 'b'));
  tree.folder("top/sub/empty");
  tree.file("outside/big", std::string(5000, 'c'));
  const std::string link_target = tree.path("outside");
  tree.link("top/sub/to-outside", link_target);
  const auto record = describe_with_totals(tree.path("top"));
  ASSERT_TRUE(record);
  // The bytes are 100 + 20 plus the length of the link's target path, which is the size of the
  // link itself; the 5000 bytes behind it do not count. The two folders are "sub" and "empty",
  // without "top", and the link is the third file.
  EXPECT_EQ((*record)["contains"],
            json({{"bytes", 120 + link_target.size()}, {"dirs", 2}, {"files", 3}}));
  EXPECT_EQ(record->begin().key(), "contains");  // first in byte order
}

TEST(Props, a_link_to_a_folder_gives_the_target_and_its_totals) {
  TempTree tree;
  tree.file("real/x", "12345");
  // A link that is asked about directly is followed for the totals, unlike one met inside the
  // tree.
  const auto record = describe_with_totals(tree.link("alias", tree.path("real")));
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["link"], true);
  EXPECT_EQ((*record)["dir"], true);
  EXPECT_EQ((*record)["contains"], json({{"bytes", 5}, {"dirs", 0}, {"files", 1}}));
}

TEST(Props, the_cap_stops_counting_and_a_missing_item_is_not_found) {
  TempTree tree;
  for (int i = 0; i < 6; ++i) tree.file("many/f" + std::to_string(i), "x");
  // Four of the six files are counted: reaching the cap gives a partial total, not an error.
  const auto capped = describe_with_totals(tree.path("many"), 4);
  ASSERT_TRUE(capped);
  EXPECT_EQ((*capped)["contains"]["files"], 4);
  const auto missing = describe_with_totals(tree.path("absent"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "not found");
}

}  // namespace

namespace {

// The one-at-a-time walk, written plainly: the paths of the entries it
// handles, in its order, up to `cap` entries.
std::vector<std::string> walked_one_at_a_time(const std::string& root, std::size_t cap) {
  std::vector<std::string> handled;
  // Used as a stack: taking from the back visits the last folder met first, and each listing is
  // read to its end before another folder is opened.
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    const std::string folder = pending.back();
    pending.pop_back();
    auto reader = platform::FolderReader::open(folder);
    // A folder that cannot be opened adds nothing and does not end the walk.
    if (!reader) continue;
    while (auto entry = reader->next()) {
      // Tested before the entry is added, so a tree of exactly `cap` entries is still walked
      // whole, and a cap of 1 gives one path.
      if (handled.size() == cap) return handled;
      handled.push_back(folder + "/" + entry->name);
      if (entry->kind == platform::EntryKind::folder) pending.push_back(handled.back());
    }
  }
  return handled;
}

TEST(SearchNames, read_ahead_on_many_threads_answers_in_the_one_at_a_time_order) {
  TempTree tree;
  // Wide and deep enough that helpers read far ahead of the walk.
  for (int a = 0; a < 12; ++a)
    for (int b = 0; b < 12; ++b)
      for (int c = 0; c < 6; ++c)
        tree.file("d" + std::string(a, 'x') + std::to_string(a) + "/e" + std::to_string(b) + "/f" +
                      std::to_string(c),
                  "x");
  // The tree has 864 files and 12 + 144 = 156 folders, 1020 entries in all. The first cap takes
  // everything, 777 cuts the walk midway and 1 stops it after the first entry.
  for (const std::size_t cap : {std::size_t{100000}, std::size_t{777}, std::size_t{1}}) {
    const std::vector<std::string> expected = walked_one_at_a_time(tree.root(), cap);
    for (const std::uint64_t limit : {std::uint64_t{100000}, std::uint64_t{250}}) {
      const json found = search_names(tree.root(), "", limit, cap);
      std::vector<std::string> paths;
      for (const json& entry : found["entries"]) paths.push_back(entry["path"]);
      // The empty query matches each entry, so the limit simply shortens the expected list: cap
      // 777 with limit 250 leaves 250 paths, and cap 1 leaves one under either limit.
      const std::size_t count = std::min<std::size_t>(expected.size(), limit);
      EXPECT_EQ(paths, std::vector<std::string>(expected.begin(), expected.begin() + count))
          << cap << " " << limit;
    }
  }
  // Which entries fall within the cap depends on listing order, so only the sum of folders and
  // files is fixed.
  const json totals = *describe_with_totals(tree.root(), 500);
  EXPECT_EQ(totals["contains"]["dirs"].get<int>() + totals["contains"]["files"].get<int>(), 500);
  const auto whole = describe_with_totals(tree.root());
  EXPECT_EQ((*whole)["contains"], json({{"bytes", 864}, {"dirs", 156}, {"files", 864}}));
}

// The records of a table's text, as the page makes them.
json records_of(const std::string& table) {
  // The empty path says that the table is the whole text, not a member inside it.
  return fw::plain_json(fw::prebuilt_answer(table, {fw::TablePath{}}));
}

// A search whose results go ahead in parts, of which the page takes the
// first `taken`, put together as the page does once the answer comes.
json search_in_parts(const std::string& root, std::uint64_t limit, std::size_t taken,
                     std::size_t most_bytes_held) {
  fw::AnswerParts parts("1", most_bytes_held);
  // The search runs to its end before any part is taken, so all that goes ahead must fit in
  // `most_bytes_held` at once; what is refused stays in the answer.
  const json answer = kelmo::file_manager::search_names(
      root, "", limit, kelmo::file_manager::search_entry_cap, &parts);
  json entries = json::array();
  bool ended = false;
  for (std::size_t i = 0; i < taken; ++i) {
    const auto part = parts.take(ended, nullptr);
    if (!part) break;
    for (json& record : records_of(json::parse(*part)["part"].dump())) entries.push_back(record);
  }
  json whole = fw::plain_json(answer);
  // end() has to follow the takes, since it reports as late the parts still waiting. An empty tail
  // means that nothing went ahead and the answer is already whole.
  const std::string tail = parts.end();
  if (tail.empty()) return whole;
  // The tail is written to continue an open object and begins with a comma. Dropping that comma
  // and adding braces lets it be parsed alone.
  const json sent = json::parse("{" + tail.substr(1) + "}")["parts"];
  EXPECT_EQ(sent["at"], json::array({"entries"}));
  EXPECT_EQ(sent["pulled"], taken);
  // Late parts come after the taken ones and before the records left in the answer. This is the
  // order in which the walk found them, and any other would fail the comparison with the whole
  // answer.
  for (const json& late : sent["late"])
    for (json& record : records_of(late.dump())) entries.push_back(record);
  for (const json& record : whole["entries"]) entries.push_back(record);
  whole["entries"] = std::move(entries);
  return whole;
}

TEST(SearchNames, results_sent_ahead_in_parts_make_the_very_same_answer) {
  TempTree tree;
  // Two parts and more, and a folder whose results span a part's end.
  for (int folder = 0; folder < 40; ++folder)
    for (int file = 0; file < 500; ++file)
      tree.file("f" + std::to_string(folder) + "/é " + std::to_string(file) + ".Txt");
  // Room for the first part alone.
  std::size_t one_part = 0;
  {
    fw::AnswerParts parts("1", 64 << 20);
    kelmo::file_manager::search_names(tree.root(), "", 100000,
                                      kelmo::file_manager::search_entry_cap, &parts);
    bool ended = false;
    // Measures the first part as it is handed out, wrapper included. Used as a bound later, this
    // size leaves room for that part and no second one.
    one_part = parts.take(ended, nullptr).value_or("").size();
    ASSERT_GT(one_part, 0u);
  }
  struct Case {
    std::uint64_t limit;
    std::size_t taken, most_bytes_held;
  };
  const std::vector<Case> cases = {
      {100000, 2, 64 << 20},  // every part taken before the answer
      {100000, 1, 64 << 20},  // one taken, one late
      {100000, 0, 64 << 20},  // all late
      {9000, 1, 64 << 20},    // the limit ends the walk
      {100000, 1, one_part},  // the second refused: the rest in the answer
  };
  // The answer in one piece is computed once for each limit and serves all cases with that limit.
  // The tree has 20000 files and 40 folders, so 9000 cuts the results and 100000 does not.
  for (const std::uint64_t limit : {std::uint64_t{100000}, std::uint64_t{9000}}) {
    const json whole = search_names(tree.root(), "", limit);
    ASSERT_GT(whole["entries"].size(), 8192u);
    for (const Case& c : cases) {
      if (c.limit != limit) continue;
      EXPECT_EQ(search_in_parts(tree.root(), c.limit, c.taken, c.most_bytes_held), whole)
          << c.limit << " " << c.taken << " " << c.most_bytes_held;
    }
  }
}

}  // namespace
