#include "src/downloads/download_transfer.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>

#include "tests/support/temp_folder.hpp"

namespace kelmo::downloads {
namespace {

using kelmo::testing::read_file;

class DownloadTransfer : public ::testing::Test {
 protected:
  std::filesystem::path folder() const { return temp_.path() / "kelmo-update"; }
  std::string begin(std::string_view name, std::optional<std::uint64_t> total = std::nullopt) {
    auto path = begin_download(slot_, update_folder_name, name, total);
    EXPECT_TRUE(path.has_value()) << path.error();
    return path.value_or("");
  }
  std::uint64_t chunk(std::string_view data) {
    auto progress = append_chunk(slot_, data);
    EXPECT_TRUE(progress.has_value()) << progress.error();
    return progress ? progress->received : 0;
  }

  kelmo::testing::SystemTempFolder temp_;
  UpdateSlot slot_;
};

TEST_F(DownloadTransfer, begin_creates_an_empty_file_in_the_family_folder) {
  const std::string path = begin("Setup (2).EXE", 3);
  EXPECT_EQ(path, (folder() / "Setup2.EXE").string());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  auto fields = slot_.lock();
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ((*fields)->file, std::filesystem::path(path));
  EXPECT_EQ((*fields)->total, 3u);
  EXPECT_EQ((*fields)->received, 0u);
}

TEST_F(DownloadTransfer, each_family_uses_its_own_folder) {
  FendalSlot store;
  auto path = begin_download(store, fendal_folder_name, "a.msi", std::nullopt);
  ASSERT_TRUE(path.has_value()) << path.error();
  EXPECT_EQ(*path, (temp_.path() / "kelmo-fendal" / "a.msi").string());
}

TEST_F(DownloadTransfer, refused_name_creates_nothing_and_keeps_the_slot) {
  const std::string first = begin("first.exe", 9);
  auto refused = begin_download(slot_, update_folder_name, "../../etc/passwd", 1);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "unsupported installer kind");
  auto fields = slot_.lock();
  EXPECT_EQ((*fields)->file, std::filesystem::path(first));
  EXPECT_EQ((*fields)->total, 9u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 1);
}

TEST_F(DownloadTransfer, chunks_append_and_count_the_decoded_bytes) {
  const std::string path = begin("a.exe", 6);
  EXPECT_EQ(chunk("TWFu"), 3u);
  EXPECT_EQ(chunk("TW\nFu"), 6u);
  EXPECT_EQ(read_file(path), "ManMan");
  auto progress = append_chunk(slot_, "");
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->received, 6u);
  EXPECT_EQ(progress->total, 6u);
}

TEST_F(DownloadTransfer, decoding_stops_at_the_first_padding) {
  const std::string path = begin("a.exe");
  EXPECT_EQ(chunk("TWFu=TWFu"), 3u);
  EXPECT_EQ(read_file(path), "Man");
}

TEST_F(DownloadTransfer, bad_base64_appends_nothing) {
  const std::string path = begin("a.exe");
  chunk("TWFu");
  for (const char* data : {"TW-u", "TW_u"}) {
    auto refused = append_chunk(slot_, data);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "bad base64");
  }
  EXPECT_EQ(read_file(path), "Man");
  EXPECT_EQ((*slot_.lock())->received, 3u);
}

TEST_F(DownloadTransfer, chunk_without_a_begun_download_is_refused) {
  auto refused = append_chunk(slot_, "TWFu");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "no download in progress");
}

TEST_F(DownloadTransfer, begin_with_the_same_name_empties_the_file) {
  const std::string path = begin("a.exe");
  chunk("TWFu");
  EXPECT_EQ(begin("a.exe"), path);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_EQ((*slot_.lock())->received, 0u);
}

TEST_F(DownloadTransfer, begin_with_another_name_leaves_the_earlier_file) {
  const std::string first = begin("a.exe");
  chunk("TWFu");
  const std::string second = begin("b.deb", 2);
  EXPECT_EQ(read_file(first), "Man");
  EXPECT_EQ(chunk("QUI="), 2u);
  EXPECT_EQ(read_file(second), "AB");
  EXPECT_EQ(read_file(first), "Man");
}

TEST_F(DownloadTransfer, a_deleted_file_is_not_recreated_by_the_next_chunk) {
  const std::string path = begin("a.exe");
  chunk("TWFu");
  std::filesystem::remove(path);
  auto refused = append_chunk(slot_, "TWFu");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "No such file or directory (os error 2)");
  EXPECT_FALSE(std::filesystem::exists(path));
  auto fields = slot_.lock();
  EXPECT_EQ((*fields)->file, std::filesystem::path(path));
  EXPECT_EQ((*fields)->received, 3u);
}

TEST_F(DownloadTransfer, a_folder_that_cannot_be_made_answers_the_system_text) {
  kelmo::testing::write_file(folder(), "a file where the folder belongs");
  auto refused = begin_download(slot_, update_folder_name, "a.exe", std::nullopt);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "Not a directory (os error 20)");
  EXPECT_FALSE((*slot_.lock())->file.has_value());
}

TEST_F(DownloadTransfer, the_download_folder_is_private_to_the_user) {
  std::filesystem::create_directories(folder());
  std::filesystem::permissions(folder(), std::filesystem::perms::all);
  begin("a.exe");
  EXPECT_EQ(std::filesystem::status(folder()).permissions(), std::filesystem::perms::owner_all);
}

TEST_F(DownloadTransfer, a_link_in_place_of_the_folder_is_refused) {
  const std::filesystem::path elsewhere = temp_.path() / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directory_symlink(elsewhere, folder());
  auto refused = begin_download(slot_, update_folder_name, "a.exe", std::nullopt);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "Not a directory (os error 20)");
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(DownloadTransfer, a_folder_made_by_another_user_is_refused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can hand a folder to another user";
  std::filesystem::create_directories(folder());
  ASSERT_EQ(chown(folder().c_str(), 65534, 65534), 0);
  auto refused = begin_download(slot_, update_folder_name, "a.exe", std::nullopt);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "the download folder belongs to another user");
  EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(DownloadTransfer, a_poisoned_slot_refuses_every_operation) {
  EXPECT_THROW(
      {
        auto fields = slot_.lock();
        throw std::runtime_error("failed while holding the lock");
      },
      std::runtime_error);
  auto refused = begin_download(slot_, update_folder_name, "a.exe", std::nullopt);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "state poisoned");
  EXPECT_TRUE(std::filesystem::exists(folder() / "a.exe"));  // created before the lock
  EXPECT_EQ(append_chunk(slot_, "TWFu").error(), "state poisoned");

  // The other family's slot is independent.
  FendalSlot store;
  EXPECT_TRUE(store.lock().has_value());
}

}  // namespace
}  // namespace kelmo::downloads
