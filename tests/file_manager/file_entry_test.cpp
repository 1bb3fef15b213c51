/*
 * Checks how a path on disk becomes the JSON entry that describes it, and how two such entries are
 * ordered. The entry tests make real files, folders and links in a temporary tree, set
 * modification times where these matter, and read the result by key. Time conversion and ordering
 * are tested on plain values without touching the disk. Together they fix the edges of the format:
 * links, missing targets, odd names, times before 1970 and paths that cannot be examined.
 */
#include "src/file_manager/file_entry.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include "platform/file_facts.hpp"
#include "temp_tree.hpp"

namespace {

using kelmo::file_manager::entry_to_json;
using kelmo::file_manager::fm_entry_order;
using kelmo::file_manager::unix_seconds;
using kelmo::file_manager::testing::TempTree;
using nlohmann::json;

// Sets the access and modification times through `lutimes`, which changes a link itself and not
// its target. The link tests depend on this to give the two different times. A failed assertion
// here only leaves this helper, not the calling test.
void set_mtime(const std::string& path, time_t seconds) {
  const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(lutimes(path.c_str(), times), 0);
}

TEST(UnixSeconds, counts_whole_seconds_from_1970_and_nothing_before) {
  // The input counts in steps of which ten million make a second, so `epoch` + 9999999 is still
  // second 0 and one step more is second 1.
  constexpr std::uint64_t epoch = 116444736000000000;
  EXPECT_EQ(unix_seconds(epoch), 0u);
  EXPECT_EQ(unix_seconds(epoch + 9999999), 0u);
  EXPECT_EQ(unix_seconds(epoch + 10000000), 1u);
  // The values are unsigned, so a plain subtraction would wrap around to a huge time. Anything
  // before the epoch has to become 0 instead.
  EXPECT_EQ(unix_seconds(epoch - 10000000), 0u);        // 1969
  EXPECT_EQ(unix_seconds(std::uint64_t{1} << 63), 0u);  // top bit: before 1601
  EXPECT_EQ(unix_seconds(std::nullopt), 0u);
  // 17000000000000000 / 10000000 = 1700000000.
  EXPECT_EQ(unix_seconds(epoch + 17000000000000000), 1700000000u);
}

TEST(FileEntry, has_the_ten_keys_in_byte_order) {
  TempTree tree;
  const auto entry = entry_to_json(tree.file("notes.txt", "hello"));
  ASSERT_TRUE(entry);
  std::vector<std::string> keys;
  for (const auto& [key, value] : entry->items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"created", "dir", "ext", "hidden", "link", "modified",
                                            "name", "path", "readonly", "size"}));
  // Position 1 is right after the opening brace, so the serialized text keeps the same order as
  // the iteration above.
  EXPECT_EQ(entry->dump().find("\"created\""), 1u);
  EXPECT_EQ((*entry)["size"], 5);
  EXPECT_EQ((*entry)["name"], "notes.txt");
  EXPECT_EQ((*entry)["ext"], "txt");
  EXPECT_EQ((*entry)["dir"], false);
  EXPECT_EQ((*entry)["link"], false);
  EXPECT_EQ((*entry)["hidden"], false);
}

TEST(FileEntry, names_and_extensions) {
  TempTree tree;
  // `path` is both the input and the expected "path" value: the entry must give it back unchanged.
  struct Case {
    std::string path;
    std::string name;
    std::string ext;
    bool hidden;
    bool dir;
  };
  // A leading dot marks a hidden name and starts no extension, and only the part after the last
  // dot counts, so archive.tar.gz gives "gz". Folders get an extension as well. A trailing slash
  // is dropped from the name but stays in the path, and "/" is its own name. Only the extension is
  // lower-cased, never the name.
  const Case cases[] = {
      {tree.file(".gitignore"), ".gitignore", "", true, false},
      {tree.file("Photo.JPG"), "Photo.JPG", "jpg", false, false},
      {tree.file("archive.tar.gz"), "archive.tar.gz", "gz", false, false},
      {tree.folder("my.folder"), "my.folder", "folder", false, true},
      {tree.folder("Kim") + "/", "Kim", "", false, true},
      {tree.file("\xC3\x89T\xC3\x89.PNG"), "\xC3\x89T\xC3\x89.PNG", "png", false, false},
      {"/", "/", "", false, true},
  };
  for (const Case& c : cases) {
    const auto entry = entry_to_json(c.path);
    ASSERT_TRUE(entry) << c.path;
    EXPECT_EQ((*entry)["name"], c.name) << c.path;
    EXPECT_EQ((*entry)["path"], c.path) << c.path;
    EXPECT_EQ((*entry)["ext"], c.ext) << c.path;
    EXPECT_EQ((*entry)["hidden"], c.hidden) << c.path;
    EXPECT_EQ((*entry)["dir"], c.dir) << c.path;
  }
}

TEST(FileEntry, a_link_to_a_folder_describes_its_target) {
  TempTree tree;
  const std::string target = tree.folder("target");
  // Target and link get different times, so the "modified" value below tells which of the two was
  // read.
  set_mtime(target, 1600000000);
  const std::string link = tree.link(".shortcut", target);
  set_mtime(link, 1500000000);
  const auto entry = entry_to_json(link);
  ASSERT_TRUE(entry);
  EXPECT_EQ((*entry)["link"], true);
  EXPECT_EQ((*entry)["dir"], true);
  // A folder reports 0, whatever size the file system gives it.
  EXPECT_EQ((*entry)["size"], 0);
  EXPECT_EQ((*entry)["modified"], 1600000000);
  EXPECT_EQ((*entry)["hidden"], true);  // from the link's own name
}

TEST(FileEntry, a_dangling_link_describes_itself) {
  TempTree tree;
  const std::string link = tree.link("gone", tree.path("nothing-here"));
  set_mtime(link, 1500000000);
  const auto entry = entry_to_json(link);
  ASSERT_TRUE(entry);
  EXPECT_EQ((*entry)["link"], true);
  EXPECT_EQ((*entry)["dir"], false);
  EXPECT_EQ((*entry)["size"], tree.path("nothing-here").size());  // a link holds its target text
  EXPECT_EQ((*entry)["modified"], 1500000000);
  // `path_exists` asks about the target, so a dangling link does not exist for it even though it
  // still has an entry.
  EXPECT_FALSE(kelmo::file_manager::path_exists(link));
  EXPECT_TRUE(kelmo::file_manager::path_exists(tree.root()));
}

TEST(FileEntry, read_only_is_the_missing_owner_write_bit_and_times_come_through) {
  TempTree tree;
  const std::string path = tree.file("locked.txt", "x");
  // Mode 0444 lacks the owner's write bit. The flag comes from the bits and not from an attempt to
  // write, so the test also holds for root.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  set_mtime(path, 1234567890);
  const auto entry = entry_to_json(path);
  ASSERT_TRUE(entry);
  EXPECT_EQ((*entry)["readonly"], true);
  EXPECT_EQ((*entry)["modified"], 1234567890);
  // Not every file system records a birth time, so "created" is only checked when the facts
  // contain one.
  const auto facts = platform::examine(path, platform::Follow::no);
  ASSERT_TRUE(facts);
  // The birth time is the file's creation, so not before its directory entry existed.
  if (facts->created) {
    EXPECT_GT((*entry)["created"].get<std::uint64_t>(), 1234567890u);
  }
  // A time before 1970 is reported as 0 and not as a negative or wrapped number.
  set_mtime(path, -5);
  EXPECT_EQ((*entry_to_json(path))["modified"], 0);
}

TEST(FileEntry, a_name_that_is_not_utf8_becomes_replacement_characters) {
  TempTree tree;
  const std::string path = tree.file("bad\xFFname.txt");
  const auto entry = entry_to_json(path);
  ASSERT_TRUE(entry);
  // The single invalid byte FF becomes U+FFFD, which is the three bytes EF BF BD in UTF-8.
  EXPECT_EQ((*entry)["name"], "bad\xEF\xBF\xBDname.txt");
  // Serializing throws on a string that is not valid UTF-8, so this also covers "path", which
  // holds the same bad byte.
  EXPECT_NO_THROW((void)entry->dump());
}

TEST(FileEntry, nothing_for_a_path_that_cannot_be_examined) {
  TempTree tree;
  EXPECT_FALSE(entry_to_json(tree.path("absent")));
  // The explicit length keeps the zero byte in the string. A C call would stop at that byte and
  // examine the root folder, which exists, so such a path has to be turned away before that.
  EXPECT_FALSE(entry_to_json(tree.root() + std::string("\0x", 2)));
  EXPECT_FALSE(kelmo::file_manager::path_exists(tree.root() + std::string("\0", 1)));
}

TEST(EntryOrder, folders_first_then_lower_cased_bytes) {
  // Builds an entry with just the two keys that the order looks at. A null argument leaves its key
  // out altogether.
  const auto e = [](const json& dir, const json& name) {
    json entry = json::object();
    if (!dir.is_null()) entry["dir"] = dir;
    if (!name.is_null()) entry["name"] = name;
    return entry;
  };
  struct Case {
    json a, b;
    bool before;
  };
  // Digits compare as bytes, so "file10" comes before "file2". The first byte of an accented
  // letter, C3, is above "z" (7A), so "zeta" comes first. Names that differ only in case are
  // equal, which means false both ways round, as sorting requires. In the last case raw bytes
  // would put CE before CF, so the false shows that lower-casing reaches beyond ASCII.
  const Case cases[] = {
      {e(true, "b"), e(false, "A"), true},
      {e(false, "A"), e(true, "b"), false},
      {e(false, "ab"), e(false, "abc"), true},
      {e(false, "abc"), e(false, "ab"), false},
      {e(false, "file10"), e(false, "file2"), true},
      {e(false, "apple"), e(false, "Banana"), true},
      {e(false, "zeta"), e(false, "\xC3\x89mile"), true},
      {e(false, "Same"), e(false, "sAME"), false},
      {e(false, "sAME"), e(false, "Same"), false},
      {e(false, "a"), e(nullptr, "a"), true},    // a missing dir ranks below false
      {e(false, nullptr), e(false, "a"), true},  // a missing name counts as ""
      {e(false, "\xCE\xA3"), e(false, "\xCF\x83"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(fm_entry_order(c.a, c.b), c.before) << c.a << " " << c.b;
}

}  // namespace
