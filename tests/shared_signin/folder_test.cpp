#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "shared-signin/src/folder.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace kelmo::shared_signin;
using kelmo::testing::ScopedVariable;
using kelmo::testing::TempFolder;

TEST(SigninDir, explicit_folder_is_used_as_it_is) {
  ScopedVariable folder("KELMO_SIGNIN_DIR", "relative/dir");
  EXPECT_EQ(signin_dir(), std::filesystem::path("relative/dir"));
}

TEST(SigninDir, names_the_folder_after_the_home_hash) {
  struct Case {
    std::optional<std::string> home;
    std::optional<std::string> runtime;
    std::string expected;
  };
  const std::string temp = std::filesystem::temp_directory_path().string();
  const Case cases[] = {
      {"/home/u", "/run/user/7", "/run/user/7/kelmo-signin-7b2b135d"},
      {std::nullopt, std::nullopt, temp + "/kelmo-signin-84222325"},
      {std::nullopt, "", temp + "/kelmo-signin-84222325"},
      {"/home/\xFF", "/r", "/r/kelmo-signin-84222325"},  // a home that is not UTF-8 hashes nothing
      {"", "/r", "/r/kelmo-signin-84222325"},
  };
  for (const auto& c : cases) {
    ScopedVariable folder("KELMO_SIGNIN_DIR", "");  // empty counts as unset
    ScopedVariable home("HOME", c.home);
    ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
    EXPECT_EQ(signin_dir().string(), c.expected) << c.home.value_or("(unset)");
  }
}

TEST(HomeHash, is_the_low_half_of_sixty_four_bit_fnv1a) {
  std::uint64_t wide = 0xcbf29ce484222325ull;
  for (unsigned char c : std::string("/home/someone")) wide = (wide ^ c) * 0x100000001b3ull;
  EXPECT_EQ(home_hash("/home/someone"), static_cast<std::uint32_t>(wide));
}

TEST(SignedOutMarker, reads_trimmed_signed_decimals_and_zero_for_anything_else) {
  struct Case {
    std::string content;
    std::int64_t value;
  };
  const Case cases[] = {
      {"1700000000000", 1700000000000},
      {"  42\n", 42},
      {"+5", 5},
      {"-7", -7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", 0},
      {"-", 0},
      {"+", 0},
      {"+-5", 0},
      {"12a", 0},
      {"1 2", 0},
      {"", 0},
      {"\xFF"
       "1",
       0},
      {"\xE3\x80\x80"
       "8",
       8},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    kelmo::testing::write_file(dir / "signed-out-at", c.content);
    EXPECT_EQ(read_signed_out_at(dir.path()), c.value) << c.content;
  }
}

TEST(SignedOutMarker, missing_file_reads_zero_and_reading_creates_nothing) {
  TempFolder dir;
  const auto folder = dir / "not-yet";
  EXPECT_EQ(read_signed_out_at(folder), 0);
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SignedOutMarker, writing_creates_the_folder_and_stores_now) {
  TempFolder dir;
  const auto folder = dir / "a" / "b";
  const auto before = now_ms();
  write_signed_out_at(folder);
  const auto written = read_signed_out_at(folder);
  EXPECT_GE(written, before);
  EXPECT_LE(written, now_ms());
  EXPECT_EQ(kelmo::testing::read_file(folder / "signed-out-at"),
            std::to_string(written));  // no line end
}

TEST(SignedOutMarker, every_write_is_newer_even_when_the_clock_lags) {
  TempFolder dir;
  const auto ahead = now_ms() + 100000;
  kelmo::testing::write_file(dir / "signed-out-at", std::to_string(ahead));
  write_signed_out_at(dir.path());
  EXPECT_EQ(read_signed_out_at(dir.path()), ahead + 1);
  write_signed_out_at(dir.path());
  EXPECT_EQ(read_signed_out_at(dir.path()), ahead + 2);
}

TEST(SignedOutMarker, the_largest_value_wraps_so_the_clock_wins) {
  TempFolder dir;
  kelmo::testing::write_file(dir / "signed-out-at", "9223372036854775807");
  const auto before = now_ms();
  write_signed_out_at(dir.path());
  EXPECT_GE(read_signed_out_at(dir.path()), before);
}

}  // namespace
