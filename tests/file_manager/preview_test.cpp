/*
 * Exercises preview_file on real files in a temporary tree and compares its JSON answer, whose
 * "kind" is media, text, binary or big in these cases. A known media extension gets the content as
 * Base64 with its MIME type; other files are judged by their first bytes and are either decoded as
 * text or reported as binary. The failure test calls preview_file directly, because it needs the
 * error text.
 */
#include "src/file_manager/preview.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_tree.hpp"

namespace {

using kelmo::file_manager::preview_file;
using kelmo::file_manager::testing::TempTree;
using nlohmann::json;

json preview(const std::string& path) {
  const auto answer = preview_file(path);
  // The streamed message is evaluated only when the expectation fails, so error() is not read from
  // a successful answer. A failure is recorded and the test goes on with a null json.
  EXPECT_TRUE(answer) << answer.error();
  return answer ? *answer : json();
}

TEST(Preview, media_up_to_the_limit_is_sent_whole_and_beyond_it_is_big) {
  TempTree tree;
  // The 12 MiB texts are the point here.
  // NOLINTNEXTLINE(bugprone-string-constructor)
  const json at_limit = preview(tree.file("exact.png", std::string(12582912, 'x')));
  EXPECT_EQ(at_limit["kind"], "media");
  EXPECT_EQ(at_limit["mime"], "image/png");
  // Base64 makes 4 characters of every 3 bytes: 12582912 / 3 * 4 = 16777216, with no padding
  // because the size divides by 3.
  EXPECT_EQ(at_limit["data"].get_ref<const std::string&>().size(), 16777216u);
  // NOLINTNEXTLINE(bugprone-string-constructor)
  EXPECT_EQ(preview(tree.file("over.png", std::string(12582913, 'x'))), json({{"kind", "big"}}));
}

TEST(Preview, media_by_the_lower_cased_extension) {
  TempTree tree;
  EXPECT_EQ(preview(tree.file("Photo.JPG", "abc")),
            json({{"data", "YWJj"}, {"kind", "media"}, {"mime", "image/jpeg"}}));
  EXPECT_EQ(preview(tree.file("song.mp3")),
            json({{"data", ""}, {"kind", "media"}, {"mime", "audio/mpeg"}}));
  // The explicit length keeps the final zero byte, which a string built from the bare literal
  // would lose.
  EXPECT_EQ(preview(tree.file("scan.tiff", std::string("II*\0", 4)))["kind"], "binary");
}

TEST(Preview, text_is_decoded_and_cut_at_the_window) {
  TempTree tree;
  EXPECT_EQ(preview(tree.file("empty.txt")),
            json({{"kind", "text"}, {"text", ""}, {"truncated", false}}));
  // 262143 ASCII bytes and then a two-byte character cut by the window.
  const json cut = preview(
      tree.file("long.txt", std::string(262143, 'a') + "\xC3\xA9" + std::string(40000, 'b')));
  EXPECT_EQ(cut["truncated"], true);
  const std::string& text = cut["text"].get_ref<const std::string&>();
  // The window is 262144 bytes, so it holds the letters and only the first byte of the two-byte
  // character. That lone byte becomes U+FFFD, which takes three bytes in UTF-8, hence the + 3.
  EXPECT_EQ(text.size(), 262143u + 3);
  EXPECT_EQ(text.substr(262143), "\xEF\xBF\xBD");
  EXPECT_EQ(preview(tree.file("bom.txt", "\xEF\xBB\xBFhi"))["text"], "\xEF\xBB\xBFhi");
}

TEST(Preview, a_zero_byte_among_the_first_8000_bytes_is_binary) {
  TempTree tree;
  EXPECT_EQ(preview(tree.file("utf16.txt", std::string("\xFF\xFEh\0i\0", 6))),
            json({{"kind", "binary"}}));
  // The zero at index 7999 is the 8000th byte, the last one that counts; at index 8000 below it no
  // longer does, and it stays in the text.
  EXPECT_EQ(preview(tree.file("z7999", std::string(7999, 'a') + std::string(1, '\0')))["kind"],
            "binary");
  const json late = preview(tree.file("z8000", std::string(8000, 'a') + std::string(1, '\0')));
  EXPECT_EQ(late["kind"], "text");
  EXPECT_EQ(late["text"].get_ref<const std::string&>().back(), '\0');
}

TEST(Preview, failures_answer_the_system_text) {
  TempTree tree;
  const std::pair<std::string, std::string> cases[] = {
      {tree.path("absent.txt"), "No such file or directory (os error 2)"},
      {tree.folder("folder.png"), "Is a directory (os error 21)"},
      {tree.folder("folder.txt"), "Is a directory (os error 21)"},
      {tree.link("dangling.txt", tree.path("none")), "No such file or directory (os error 2)"},
      {tree.root() + std::string("/\0x.txt", 7), "strings passed to WinAPI cannot contain NULs"},
  };
  for (const auto& [path, text] : cases) {
    const auto answer = preview_file(path);
    ASSERT_FALSE(answer) << path;
    EXPECT_EQ(answer.error(), text);
  }
}

TEST(Preview, a_pipe_does_not_block_the_preview) {
  TempTree tree;
  const std::string pipe = tree.path("pipe.txt");
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
  // blocking open would hang the test. The expected answer is that of an empty file.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(preview(pipe), json({{"kind", "text"}, {"text", ""}, {"truncated", false}}));
  ASSERT_EQ(mkfifo(tree.path("pipe.png").c_str(), 0600), 0);
  EXPECT_EQ(preview(tree.path("pipe.png"))["data"], "");
}

}  // namespace
