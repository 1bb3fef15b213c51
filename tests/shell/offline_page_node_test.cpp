// The offline page's own script run by a real script engine (node, with
// the few browser objects it touches stood in): the retry goes to exactly
// the start address, whatever characters it holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process.hpp"
#include "src/main/offline_page.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::shell {
namespace {

std::string page_script(const std::string& page) {
  const std::string open = "<script>";
  const std::size_t begin = page.find(open);
  const std::size_t end = page.find("</script>", begin);
  if (begin == std::string::npos || end == std::string::npos) return "";
  return page.substr(begin + open.size(), end - begin - open.size());
}

TEST(OfflinePageScript, retries_the_exact_start_address_now_and_every_ten_seconds) {
  if (!platform::program_on_path("node")) GTEST_SKIP() << "node is not installed";
  const std::string addresses[] = {
      "https://app.kelmo.io/app/file-manager?standalone=1&sv=1.0.0.4",
      "https://app.kelmo.io/a?x=&amp;&lt;\"'<>&quot;",
      "https://app.kelmo.io/\\\"+alert(1)+\"\n\u2028</script>",
  };
  const kelmo::testing::TempFolder folder;
  const auto file = folder / "offline-check.js";
  for (const std::string& address : addresses) {
    {
      std::ofstream out(file);
      out << "const visits = []; let timer = null; const button = {};\n"
             "const location = { replace: (u) => visits.push(u) };\n"
             "const document = { getElementById: (id) => (id === 'r' ? button : null) };\n"
             "const setInterval = (f, ms) => { timer = ms; f(); };\n"
          << page_script(offline_page_html("File Manager", address, 12))
          << "\nbutton.onclick();\n"
             "process.stdout.write(JSON.stringify({ visits, timer }));\n";
    }
    const auto run = platform::run_capture({"node", {file.string()}});
    ASSERT_TRUE(run.has_value()) << run.error();
    ASSERT_EQ(run->exit_code, 0) << address;
    const auto seen = nlohmann::json::parse(run->output);
    EXPECT_EQ(seen["timer"], 10000);
    EXPECT_EQ(seen["visits"], nlohmann::json::array({address, address})) << run->output;
  }
}

}  // namespace
}  // namespace kelmo::shell
