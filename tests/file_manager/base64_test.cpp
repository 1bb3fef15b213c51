#include "src/file_manager/base64.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, encodes_rfc4648_vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : cases)
    EXPECT_EQ(kelmo::file_manager::base64_encode(bytes), text);
  EXPECT_EQ(kelmo::file_manager::base64_encode(std::string("\xFF\xFE\x00", 3)), "//4A");
}

}  // namespace
