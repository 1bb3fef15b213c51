// The shell list: fixed places under the system root and Program Files,
// in a fixed order, the command prompt always there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "src/terminal/shell_list.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace kelmo::terminal;
using kelmo::testing::TempFolder;

// Looks the listed paths up as real files inside a folder of the test, so
// that Windows paths can be laid out on this machine.
class Installed {
 public:
  explicit Installed(const std::filesystem::path& folder) : folder_(folder) {}
  void add(const std::string& path) { kelmo::testing::write_file(inside(path), "program"); }
  bool operator()(const std::string& path) const { return path_exists(inside(path).string()); }

 private:
  std::filesystem::path inside(const std::string& path) const {
    std::string name = path;
    for (char& c : name)
      if (c == '\\' || c == ':') c = '_';
    return folder_ / name;
  }
  std::filesystem::path folder_;
};

nlohmann::json row(const char* id, const char* name, const std::string& path) {
  return {{"id", id}, {"name", name}, {"path", path}};
}

TEST(ShellList, without_optional_shells_holds_the_command_prompt_alone) {
  TempFolder temp;
  Installed installed(temp.path());
  EXPECT_EQ(
      list_shells("C:\\Windows", std::ref(installed)),
      (nlohmann::json{{"shells", {row("cmd", "shell-cmd", "C:\\Windows\\System32\\cmd.exe")}}}));
}

TEST(ShellList, lists_every_present_shell_in_order) {
  TempFolder temp;
  Installed installed(temp.path());
  installed.add("C:\\Program Files\\Git\\bin\\bash.exe");
  installed.add("D:\\OS\\System32\\wsl.exe");
  installed.add("C:\\Program Files\\PowerShell\\6\\pwsh.exe");
  installed.add("C:\\Program Files\\PowerShell\\7\\pwsh.exe");
  installed.add("D:\\OS\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");

  const nlohmann::json want{
      {"shells",
       {row("powershell", "shell-ps", "D:\\OS\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"),
        row("pwsh", "shell-ps7", "C:\\Program Files\\PowerShell\\7\\pwsh.exe"),
        row("cmd", "shell-cmd", "D:\\OS\\System32\\cmd.exe"),
        row("wsl", "shell-wsl", "D:\\OS\\System32\\wsl.exe"),
        row("gitbash", "shell-gitbash", "C:\\Program Files\\Git\\bin\\bash.exe")}}};
  EXPECT_EQ(list_shells("D:\\OS", std::ref(installed)), want);
}

TEST(ShellList, names_powershell_6_when_7_is_absent) {
  TempFolder temp;
  Installed installed(temp.path());
  installed.add("C:\\Program Files\\PowerShell\\6\\pwsh.exe");
  const nlohmann::json shells = list_shells("C:\\Windows", std::ref(installed))["shells"];
  ASSERT_EQ(shells.size(), 2u);
  EXPECT_EQ(shells[0], row("pwsh", "shell-ps7", "C:\\Program Files\\PowerShell\\6\\pwsh.exe"));
}

TEST(ShellList, joins_the_root_by_plain_concatenation) {
  TempFolder temp;
  Installed installed(temp.path());
  EXPECT_EQ(list_shells("D:\\WIN\\", std::ref(installed))["shells"][0]["path"],
            "D:\\WIN\\\\System32\\cmd.exe");
}

TEST(ShellList, takes_its_root_from_SystemRoot) {
  {
    kelmo::testing::ScopedVariable root("SystemRoot", "E:\\Sys");
    EXPECT_EQ(system_root(), "E:\\Sys");
  }
  unsetenv("SystemRoot");
  EXPECT_EQ(system_root(), "C:\\Windows");
  kelmo::testing::ScopedVariable broken("SystemRoot", "\xFF");
  EXPECT_EQ(system_root(), "C:\\Windows");
}

TEST(ShellList, on_this_machine_offers_the_command_prompt_row) {
  unsetenv("SystemRoot");
  const nlohmann::json shells = list_shells()["shells"];
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_EQ(shells[0], row("cmd", "shell-cmd", "C:\\Windows\\System32\\cmd.exe"));
}

TEST(PathExists, follows_links) {
  TempFolder temp;
  const auto target = temp.path() / "target";
  kelmo::testing::write_file(target, "x");
  std::filesystem::create_symlink(target, temp.path() / "good");
  std::filesystem::create_symlink(temp.path() / "missing", temp.path() / "dangling");
  EXPECT_TRUE(path_exists((temp.path() / "good").string()));
  EXPECT_FALSE(path_exists((temp.path() / "dangling").string()));
  EXPECT_FALSE(path_exists((temp.path() / "missing").string()));
}

}  // namespace
