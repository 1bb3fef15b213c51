#include "src/downloads/installer_name.hpp"

#include <gtest/gtest.h>

namespace kelmo::downloads {
namespace {

struct NameCase {
  std::string given;
  std::string answer;  // the cleaned name, or the refusal text
  bool accepted;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.given); }

class CheckInstallerName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CheckInstallerName, cleans_or_refuses) {
  const NameCase& c = GetParam();
  auto result = check_installer_name(c.given);
  if (c.accepted) {
    ASSERT_TRUE(result.has_value()) << c.given << ": " << result.error();
    EXPECT_EQ(*result, c.answer);
  } else {
    ASSERT_FALSE(result.has_value()) << c.given << " gave " << *result;
    EXPECT_EQ(result.error(), c.answer);
  }
}

const std::string k124 = std::string(124, 'a');

INSTANTIATE_TEST_SUITE_P(
    Table, CheckInstallerName,
    ::testing::Values(
        NameCase{"setup (1).EXE", "setup1.EXE", true}, NameCase{"..\\..\\x.msi", "x.msi", true},
        NameCase{"a/b/x.msi", "x.msi", true}, NameCase{"/etc/../x.deb", "x.deb", true},
        NameCase{"..Setup.exe..", "Setup.exe", true},
        NameCase{"Kelmo.AppImage", "Kelmo.AppImage", true},
        NameCase{"pkg_1-2.DEB", "pkg_1-2.DEB", true},
        NameCase{"se\xc3\xa9tup.exe", "setup.exe", true},
        NameCase{k124 + ".exe", k124 + ".exe", true},
        NameCase{k124 + "a.exe", "bad installer name", false},
        NameCase{"folder/", "bad installer name", false},
        NameCase{"folder\\", "bad installer name", false},
        NameCase{"...", "bad installer name", false}, NameCase{"", "bad installer name", false},
        NameCase{"() []", "bad installer name", false},
        // Letters outside ASCII drop out, then the leading dot is trimmed.
        NameCase{"\xd9\x86\xd8\xb5\xd8\xa8.exe", "unsupported installer kind", false},
        NameCase{"setup.zip", "unsupported installer kind", false},
        NameCase{"setup.exe.txt", "unsupported installer kind", false},
        NameCase{"setup.ex e", "setup.exe", true}));

}  // namespace
}  // namespace kelmo::downloads
