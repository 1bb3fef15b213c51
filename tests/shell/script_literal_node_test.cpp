// The literal read back by a real script engine (node) holds exactly the
// text, in strict code too, for the start addresses a command line can carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process.hpp"
#include "src/main/script_literal.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::shell {
namespace {

// Writes each byte as two lower-case hex digits, the form node's toString('hex') prints, so "a"
// and a newline become 610a and control bytes compare as plain text.
std::string hex_of(std::string_view bytes) {
  std::string hex;
  char two[3];
  // unsigned char keeps bytes from 0x80 up positive: 0xd9 prints as d9, while a negative char
  // would be widened to ffffffd9.
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  return hex;
}

TEST(ScriptLiteralInNode, evaluates_back_to_the_exact_text) {
  if (!platform::program_on_path("node")) GTEST_SKIP() << "node is not installed";
  // The text with a NUL gives its length, 21 + 1 + 2 = 24, because a bare pointer would stop at
  // the NUL. Its literal is split so that the digits are not read as part of the octal escape.
  const std::string texts[] = {
      "https://app.kelmo.io/app/x?q=\"';alert(1)//",
      "https://app.kelmo.io/\\\"+alert(1)+\"",
      "https://app.kelmo.io/a\nb\r\nc\u2028d\u2029e",
      std::string("https://app.kelmo.io/\0"
                  "12",
                  24),
      "https://app.kelmo.io/\x01\x1b[0m\x7f",
      "https://app.kelmo.io/e\u0301\u200c\u200d\ufeff\u00a0",
      "https://app.kelmo.io/\u06a9\u0644\u0645\u0648/\U0001F4E1",
      "`${alert(1)}`</script>",
  };
  const kelmo::testing::TempFolder folder;
  const auto script = folder / "literal-check.js";
  for (const std::string& text : texts) {
    {
      // The inner block ends the stream's life, which flushes and closes the script before node
      // opens it.
      std::ofstream out(script);
      out << "'use strict';\nconst v = " << script_string_literal(text)
          << ";\nprocess.stdout.write(Buffer.from(v, 'utf8').toString('hex'));\n";
    }
    // A literal that does not parse makes node exit with a non-zero code, so syntax and value are
    // checked apart.
    const auto run = platform::run_capture({"node", {script.string()}});
    ASSERT_TRUE(run.has_value()) << run.error();
    EXPECT_EQ(run->exit_code, 0) << script_string_literal(text);
    EXPECT_EQ(run->output, hex_of(text)) << script_string_literal(text);
  }
}

}  // namespace
}  // namespace kelmo::shell
