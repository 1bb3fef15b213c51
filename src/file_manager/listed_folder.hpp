// One folder's entries read and examined for a listing. The calling thread
// reads the names in blocks; as soon as a block is read, helper threads
// examine its entries and turn its names into text while the reading goes
// on, so reading and examining overlap. At most worker_threads() threads,
// and the one open folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/file_manager/file_entry.hpp"
#include "src/file_manager/result.hpp"

namespace kelmo::file_manager {

class ListedFolder {
 public:
  // Reads the folder whole; only a folder that cannot be opened fails.
  static Result<ListedFolder> read(const std::string& path);

  ListedFolder(ListedFolder&&) noexcept;
  ListedFolder& operator=(ListedFolder&&) noexcept;
  ~ListedFolder();

  // Entries are numbered in the order the folder yielded them.
  std::size_t size() const { return count_; }
  // Nothing for an entry that could not be examined at all.
  const std::optional<EntryFacts>& facts(std::size_t entry) const;
  // The name as text (ill-formed UTF-8 repaired), and lower-cased.
  std::string_view text(std::size_t entry) const;
  std::string_view lowered(std::size_t entry) const;

  // The entries in listing order: lower-cased names in byte order, equal
  // names in the order the folder yielded them (folders are not put first).
  std::vector<std::uint32_t> name_order() const;

  struct Block;

 private:
  ListedFolder() = default;
  const Block& block_of(std::size_t entry) const;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t count_ = 0;
};

}  // namespace kelmo::file_manager
