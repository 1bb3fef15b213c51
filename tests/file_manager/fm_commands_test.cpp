/*
 * Sends JSON arguments through the file manager commands as a page would and checks the answers,
 * the refusals and the files left on disk. The tests go through call, which builds the invocation
 * and hands back either plain JSON or the error text. One table runs its commands in sequence on a
 * shared temporary tree, while another feeds in bad arguments that must change nothing. Tests that
 * need a command to succeed begin with KELMO_ONLY_IN_APP, and the gate's refusal is tested under
 * KELMO_NOT_IN_APP.
 */
#include "src/file_manager/fm_commands.hpp"

#include "framework/core/answer_text.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "src/file_manager/file_entry.hpp"
#include "temp_tree.hpp"
#include "tests/support/app_build.hpp"

namespace {

namespace fm = kelmo::file_manager;
using fm::testing::exists_no_follow;
using fm::testing::TempTree;
using nlohmann::json;

using Command = std::function<fw::CommandResult(const fw::Invoke&)>;

fw::CommandResult call(const Command& command, std::string name, json args) {
  fw::Invoke invoke;
  invoke.command = std::move(name);
  invoke.args = std::move(args);
  invoke.window_label = "main";
  // As the page holds the answer.
  auto answer = command(invoke);
  // Only a success is converted; an error passes through unchanged, so tests can compare its exact
  // text.
  if (answer) answer = fw::plain_json(*answer);
  return answer;
}

TEST(FmCommands, each_command_reads_its_arguments_and_answers) {
  KELMO_ONLY_IN_APP("file-manager");
  TempTree tree;
  const std::string a = tree.file("a.txt", "hello");
  const std::string folder = tree.folder("dest");
  struct Case {
    const char* name;
    Command command;
    json args;
    json expected;
  };
  // Order matters, because each row works on the tree the earlier rows left. The search runs
  // before the copy, so it finds a single a.txt. That copy becomes dest/a.txt, is renamed to
  // dest/b.txt and then moved to the root, which leaves dest empty for fm_list at the end. A
  // braced single string such as {a} becomes a JSON array of one path.
  const Case cases[] = {
      {"fm_preview",
       fm::fm_preview,
       {{"path", a}},
       {{"kind", "text"}, {"text", "hello"}, {"truncated", false}}},
      {"fm_search",
       fm::fm_search,
       {{"root", tree.root()}, {"query", "A.TXT"}, {"limit", nullptr}},
       {{"complete", true}, {"entries", {*fm::entry_to_json(a)}}}},
      {"fm_copy", fm::fm_copy, {{"sources", {a}}, {"dest", folder}}, {{"done", 1}}},
      {"fm_rename",
       fm::fm_rename,
       {{"path", tree.path("dest/a.txt")}, {"name", "b.txt"}},
       {{"path", tree.path("dest/b.txt")}}},
      {"fm_move",
       fm::fm_move,
       {{"sources", {tree.path("dest/b.txt")}}, {"dest", tree.root()}},
       {{"done", 1}}},
      {"fm_new_file", fm::fm_new_file, {{"path", a}}, {{"path", tree.path("a (2).txt")}}},
      {"fm_mkdir", fm::fm_mkdir, {{"path", folder}}, {{"path", tree.path("dest (2)")}}},
      {"fm_trash", fm::fm_trash, {{"paths", {tree.path("dest (2)")}}}, {{"done", 1}}},
      {"fm_list",
       fm::fm_list,
       {{"path", folder}},
       {{"entries", json::array()}, {"parent", tree.root()}, {"path", folder}}},
  };
  for (const Case& c : cases) {
    const auto answer = call(c.command, c.name, c.args);
    // Stops at the first failure, since later rows would then fail only for want of its result.
    ASSERT_TRUE(answer) << c.name << ": " << answer.error();
    EXPECT_EQ(*answer, c.expected) << c.name;
  }
  // The answers give just a count or a path, so this confirms that the rename and the move really
  // reached the disk.
  EXPECT_TRUE(exists_no_follow(tree.path("b.txt")));
  const auto props = call(fm::fm_props, "fm_props", {{"path", folder}});
  ASSERT_TRUE(props);
  // The move emptied dest, and "dest (2)" was made beside it, not inside it, so all three totals
  // are zero.
  EXPECT_EQ((*props)["contains"], json({{"bytes", 0}, {"dirs", 0}, {"files", 0}}));
  const auto roots = call(fm::fm_roots, "fm_roots", json::object());
  ASSERT_TRUE(roots);
  EXPECT_EQ((*roots)["sep"], "/");
}

// There is no build guard here, so the argument refusal has to come before the gate's, whose text
// names neither the command nor the key.
TEST(FmCommands, a_missing_or_mistyped_argument_is_refused_before_any_work) {
  TempTree tree;
  const std::string keep = tree.file("keep.txt");
  struct Case {
    const char* name;
    Command command;
    json args;
    const char* refused_key;
  };
  // Sources given as a bare string is refused, not taken as a list of one. A null path is refused
  // too, although a null limit is accepted in the test above.
  const Case cases[] = {
      {"fm_list", fm::fm_list, json::object(), "path"},
      {"fm_search", fm::fm_search, {{"root", tree.root()}, {"query", "x"}, {"limit", -1}}, "limit"},
      {"fm_search",
       fm::fm_search,
       {{"root", tree.root()}, {"query", "x"}, {"limit", 1.5}},
       "limit"},
      {"fm_search", fm::fm_search, {{"root", tree.root()}}, "query"},
      {"fm_props", fm::fm_props, {{"path", 3}}, "path"},
      {"fm_preview", fm::fm_preview, json::object(), "path"},
      {"fm_copy", fm::fm_copy, {{"sources", keep}, {"dest", tree.root()}}, "sources"},
      {"fm_move", fm::fm_move, {{"sources", {keep}}}, "dest"},
      {"fm_rename", fm::fm_rename, {{"path", keep}}, "name"},
      {"fm_new_file", fm::fm_new_file, json::object(), "path"},
      {"fm_mkdir", fm::fm_mkdir, {{"path", nullptr}}, "path"},
      {"fm_trash", fm::fm_trash, {{"paths", {keep, 1}}}, "paths"},
      {"fm_open", fm::fm_open, json::object(), "path"},
  };
  for (const Case& c : cases) {
    const auto answer = call(c.command, c.name, c.args);
    ASSERT_FALSE(answer) << c.name;
    EXPECT_NE(answer.error().find(c.name), std::string::npos) << answer.error();
    EXPECT_NE(answer.error().find(c.refused_key), std::string::npos) << answer.error();
  }
  // The fm_trash row lists keep ahead of the bad item 1, so the whole list must be checked before
  // the first path is touched.
  EXPECT_TRUE(exists_no_follow(keep));
}

TEST(FmCommands, refuse_at_the_gate_in_the_build_of_another_app) {
  KELMO_NOT_IN_APP("file-manager");
  TempTree tree;
  const std::string keep = tree.file("keep.txt");
  const std::string dest = tree.folder("dest");
  // These arguments are well formed, so the gate is the only reason left for a refusal.
  for (const auto& [name, command, args] : std::vector<std::tuple<const char*, Command, json>>{
           {"fm_list", fm::fm_list, {{"path", tree.root()}}},
           {"fm_roots", fm::fm_roots, json::object()},
           {"fm_copy", fm::fm_copy, {{"sources", {keep}}, {"dest", dest}}},
           {"fm_trash", fm::fm_trash, {{"paths", {keep}}}},
       }) {
    const auto answer = call(command, name, args);
    ASSERT_FALSE(answer) << name;
    EXPECT_EQ(answer.error(), "file commands are only available in the File Manager app");
  }
  EXPECT_TRUE(exists_no_follow(keep));
  EXPECT_FALSE(exists_no_follow(dest + "/keep.txt"));
}

TEST(FmCommands, search_limit_defaults_to_500) {
  KELMO_ONLY_IN_APP("file-manager");
  TempTree tree;
  // Makes f0 to f500, one match more than the default limit, so the cut shows both in the count
  // and in complete being false.
  for (int i = 0; i < 501; ++i) tree.file("f" + std::to_string(i));
  const auto answer = call(fm::fm_search, "fm_search", {{"root", tree.root()}, {"query", "f"}});
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["entries"].size(), 500u);
  EXPECT_EQ((*answer)["complete"], false);
}

}  // namespace
