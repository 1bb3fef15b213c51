// The page API's well-known folders follow the same home-folder rule as the
// File Manager's places.
#include <gtest/gtest.h>

#include "framework/core/app.hpp"
#include "framework/core/core_commands.hpp"
#include "framework/headless/backend.hpp"
#include "tests/support/scoped_variable.hpp"

namespace fw {
namespace {

using kelmo::testing::ScopedVariable;

// Asks the path command for one folder. The App is built anew on each call, after the caller has
// set the environment variables, so nothing carries over from an earlier case. A failed command is
// reported and then read as an empty text.
std::string resolve_directory(const std::string& directory) {
  App app(AppDescription{}, std::make_unique<HeadlessBackend>());
  Invoke invoke;
  invoke.command = "plugin:path|resolve_directory";
  invoke.args = {{"directory", directory}};
  const CommandResult answer = run_core_command(app, invoke);
  EXPECT_TRUE(answer) << answer.error();
  return answer.value_or("").get<std::string>();
}

TEST(KnownFolders, userprofile_whenever_set_and_home_only_where_it_is_absent) {
  // A null pointer stands for a variable that is absent, which differs from one set to the empty
  // text.
  struct Case {
    const char* profile;
    const char* home;
    std::string home_folder;
    std::string documents;
  };
  // HOME counts only in the second case. A USERPROFILE that is not valid UTF-8 gives an empty home
  // folder and does not fall back to HOME.
  const Case cases[] = {
      {"/profile", "/home/kim", "/profile", "/profile/Documents"},
      {nullptr, "/home/kim", "/home/kim", "/home/kim/Documents"},
      // Set but empty is still set: the home folder is empty, and the
      // folders in it are bare names.
      {"", "/home/kim", "", "Documents"},
      {"/bad\xff", "/home/kim", "", "Documents"},
      {nullptr, nullptr, "", "Documents"},
  };
  for (const Case& c : cases) {
    ScopedVariable profile("USERPROFILE", c.profile);
    ScopedVariable home("HOME", c.home);
    // A std::string must not be built from a null pointer, so the absent variable gets a text of
    // its own.
    const std::string label = c.profile ? c.profile : "(no USERPROFILE)";
    EXPECT_EQ(resolve_directory("home"), c.home_folder) << label;
    EXPECT_EQ(resolve_directory("document"), c.documents) << label;
  }
}

TEST(KnownFolders, each_name_finds_its_folder_under_the_home_folder) {
  ScopedVariable profile("USERPROFILE", "/p");
  // The names asked for are not the folder names: "audio", for one, leads to Music.
  const std::pair<std::string, std::string> cases[] = {
      {"desktop", "/p/Desktop"},  {"document", "/p/Documents"}, {"download", "/p/Downloads"},
      {"picture", "/p/Pictures"}, {"audio", "/p/Music"},        {"video", "/p/Videos"},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(resolve_directory(name), path) << name;
}

}  // namespace
}  // namespace fw
