// The twelve file commands the whole way from the dispatcher's table to the
// answer that the page's call receives, as one session over a real tree.
#include <gtest/gtest.h>

#include "framework/headless/backend.hpp"
#include "manifest/generated_context.hpp"
#include "src/main/dispatcher.hpp"
#include "temp_tree.hpp"
#include "tests/support/app_build.hpp"

namespace {

using kelmo::file_manager::testing::exists_no_follow;
using kelmo::file_manager::testing::TempTree;
using nlohmann::json;

// A headless application with the shell's dispatcher, as the page meets it.
struct ShellApp {
  // The backend's address is taken before the move, because `owned` is empty afterwards. Ownership
  // passes to the application, and the window opened here carries the label "main" that `dispatch`
  // names as the caller.
  ShellApp() {
    auto owned = std::make_unique<fw::HeadlessBackend>();
    backend = owned.get();
    app = std::make_unique<fw::App>(kelmo::generated_context(nullptr), std::move(owned));
    app->set_command_dispatcher(kelmo::shell::command_dispatcher);
    fw::WindowOptions main;
    main.label = "main";
    main.url = "app://localhost/index.html";
    EXPECT_TRUE(app->create_window(main).has_value());
  }
  // Borrowed from `app`, so it must not be used once `app` is gone.
  fw::HeadlessBackend* backend = nullptr;
  std::unique_ptr<fw::App> app;
};

ShellApp& shell_app() {
  // Built on the first call and kept until the process ends, so the tests share one application
  // and one window. State that a command leaves in the application is visible to later tests.
  static ShellApp instance;
  return instance;
}

// Calls `command` from the main window's page and answers what the call got.
fw::CommandResult dispatch(const std::string& command, json args) {
  ShellApp& shell = shell_app();
  return fw::call_from_page(*shell.app, *shell.backend, {"main", command, std::move(args)});
}

json ok(const std::string& command, json args) {
  auto answer = dispatch(command, std::move(args));
  // A refused command is recorded as a failure and then yields a null value, so the caller's
  // comparison fails too but the session goes on. The error text is only read when the expectation
  // fails.
  EXPECT_TRUE(answer) << command << ": " << answer.error();
  return answer ? *answer : json();
}

TEST(FileCommandsThroughTheDispatcher, a_session_over_a_real_tree) {
  KELMO_ONLY_IN_APP("file-manager");
  TempTree tree;
  const std::string work = tree.folder("Work");

  EXPECT_EQ(ok("fm_mkdir", {{"path", work + "/Docs"}}), json({{"path", work + "/Docs"}}));
  EXPECT_EQ(ok("fm_new_file", {{"path", work + "/Docs/a.txt"}}),
            json({{"path", work + "/Docs/a.txt"}}));
  EXPECT_EQ(ok("fm_rename", {{"path", work + "/Docs/a.txt"}, {"name", "Notes.TXT"}}),
            json({{"path", work + "/Docs/Notes.TXT"}}));
  // "Docs" is copied into the folder that already holds it, so the copy takes the free name "Docs
  // (2)". The next step moves Notes.TXT out of that copy, which leaves "Docs (2)" empty.
  EXPECT_EQ(ok("fm_copy", {{"sources", {work + "/Docs"}}, {"dest", work}}), json({{"done", 1}}));
  EXPECT_EQ(ok("fm_move", {{"sources", {work + "/Docs (2)/Notes.TXT"}}, {"dest", work}}),
            json({{"done", 1}}));

  const json listing = ok("fm_list", {{"path", work}});
  // `rfind` with position 0 tests for a prefix. It pins the serialized key order that the page
  // receives.
  EXPECT_EQ(listing.dump().rfind(R"({"entries":[{"created":)", 0), 0u) << listing.dump();
  std::vector<std::string> names;
  for (const json& entry : listing["entries"]) names.push_back(entry["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Docs", "Docs (2)", "Notes.TXT"}));
  EXPECT_EQ(listing["parent"], tree.root());

  const json found = ok("fm_search", {{"root", work}, {"query", "notes"}, {"limit", 1000}});
  EXPECT_EQ(found["complete"], true);
  // One match is in Docs and one directly in Work. The query is lower case and the names are not,
  // so case is ignored.
  EXPECT_EQ(found["entries"].size(), 2u);
  // The counts follow from the steps above: the folders Docs and "Docs (2)", and two copies of a
  // file that was created empty, hence 0 bytes.
  EXPECT_EQ(ok("fm_props", {{"path", work}})["contains"],
            json({{"bytes", 0}, {"dirs", 2}, {"files", 2}}));
  EXPECT_EQ(ok("fm_preview", {{"path", work + "/Notes.TXT"}}),
            json({{"kind", "text"}, {"text", ""}, {"truncated", false}}));
  EXPECT_EQ(ok("fm_trash", {{"paths", {work + "/Docs (2)"}}}), json({{"done", 1}}));
  EXPECT_FALSE(exists_no_follow(work + "/Docs (2)"));
  EXPECT_EQ(ok("fm_roots", json::object())["sep"], "/");
}

TEST(FileCommandsThroughTheDispatcher, failures_reach_the_page_as_plain_texts) {
  KELMO_ONLY_IN_APP("file-manager");
  TempTree tree;
  // Paired by position with `texts` below, so a new call needs its text at the same index. The
  // rename gets a file that exists, which leaves the slash in the new name as the only thing
  // wrong.
  const std::pair<std::string, json> calls[] = {
      {"fm_list", {{"path", tree.path("missing")}}},
      {"fm_props", {{"path", tree.path("missing")}}},
      {"fm_rename", {{"path", tree.file("x")}, {"name", "a/b"}}},
      {"fm_copy", {{"sources", {"/"}}, {"dest", tree.root()}}},
      {"fm_open", {{"path", tree.path("missing.pdf")}}},
  };
  const std::string texts[] = {
      "No such file or directory (os error 2)", "not found", "invalid name", "bad source",
      "cannot open \"missing.pdf\": No such file or directory (os error 2)"};
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    const auto answer = dispatch(calls[i].first, calls[i].second);
    ASSERT_FALSE(answer) << calls[i].first;
    EXPECT_EQ(answer.error(), texts[i]);
  }
}

}  // namespace
