#include "src/file_manager/listed_folder.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/file_facts.hpp"
#include "src/file_manager/parallel.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {
namespace {

// Small enough that the examining starts soon after the reading, big
// enough that handing blocks over costs nothing next to examining them.
constexpr std::size_t block_entries = 1024;

// The first sixteen bytes of a lower-cased name, zero-padded (names hold
// no zero byte), as two numbers that compare as the bytes do: most
// comparisons of the listing order end within them.
struct NameHead {
  std::uint64_t high = 0, low = 0;
  bool operator==(const NameHead&) const = default;
  bool operator<(const NameHead& other) const {
    return high != other.high ? high < other.high : low < other.low;
  }
};

NameHead head_of(std::string_view lowered) {
  const auto bytes_at = [&](std::size_t from) {
    std::uint64_t part = 0;
    for (std::size_t i = from; i < from + 8; ++i)
      part = part << 8 | (i < lowered.size() ? static_cast<unsigned char>(lowered[i]) : 0u);
    return part;
  };
  return {bytes_at(0), bytes_at(8)};
}

}  // namespace

struct ListedFolder::Block {
  struct Row {
    std::uint32_t raw_at = 0, raw_size = 0;  // the name as the system gave it, in `names`
    std::uint32_t text_at = 0, text_size = 0, lowered_at = 0, lowered_size = 0;  // in `texts`
    NameHead head;
    std::optional<EntryFacts> facts;
  };
  std::string names;
  std::vector<Row> rows;
  std::string texts;

  std::string_view in_texts(std::uint32_t at, std::uint32_t size) const {
    return std::string_view(texts).substr(at, size);
  }

  void examine(const platform::FolderReader& reader) {
    texts.reserve(names.size() * 2);
    for (Row& row : rows) {
      const std::string_view raw = std::string_view(names).substr(row.raw_at, row.raw_size);
      row.facts = examine_listed(reader, raw);
      row.text_at = static_cast<std::uint32_t>(texts.size());
      texts += kelmo::text::lossy_utf8(raw);
      row.text_size = static_cast<std::uint32_t>(texts.size() - row.text_at);
      row.lowered_at = static_cast<std::uint32_t>(texts.size());
      texts += kelmo::text::lower_case(in_texts(row.text_at, row.text_size));
      row.lowered_size = static_cast<std::uint32_t>(texts.size() - row.lowered_at);
      row.head = head_of(in_texts(row.lowered_at, row.lowered_size));
    }
  }
};

namespace {

// The blocks read and waiting to be examined, shared by the reading thread
// and the helpers.
class ExamineQueue {
 public:
  explicit ExamineQueue(const platform::FolderReader& reader) : reader_(reader) {}

  // Helpers join at the first full block: a small folder is examined by
  // the reading thread alone.
  void add(ListedFolder::Block& block) {
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(&block);
      ++unfinished_;
    }
    changed_.notify_one();
    if (helpers_.empty()) start_helpers();
  }

  // After the last block: the calling thread examines what is left with
  // the helpers, and returns when every block is examined.
  void finish(ListedFolder::Block& last) {
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(&last);
      ++unfinished_;
      reading_ = false;
    }
    changed_.notify_all();
    work();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return unfinished_ == 0; });
  }

  ~ExamineQueue() {
    {
      std::lock_guard lock(mutex_);
      reading_ = false;
    }
    changed_.notify_all();
  }

 private:
  void start_helpers() {
    for (std::size_t t = 1; t < worker_threads(); ++t) {
      try {
        helpers_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;  // fewer helpers: the reading thread examines the rest at the end
      }
    }
  }

  // Examines blocks until none is waiting and the reading has ended.
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !waiting_.empty() || !reading_; });
      if (waiting_.empty()) return;
      ListedFolder::Block* block = waiting_.back();
      waiting_.pop_back();
      lock.unlock();
      block->examine(reader_);
      lock.lock();
      if (--unfinished_ == 0) changed_.notify_all();
    }
  }

  const platform::FolderReader& reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ListedFolder::Block*> waiting_;
  std::size_t unfinished_ = 0;
  bool reading_ = true;
  std::vector<std::jthread> helpers_;  // last: joined before the rest goes
};

}  // namespace

Result<ListedFolder> ListedFolder::read(const std::string& path) {
  auto reader = platform::FolderReader::open(path);
  if (!reader) return std::unexpected(reader.error());
  ListedFolder folder;
  ExamineQueue queue(*reader);
  auto block = std::make_unique<Block>();
  platform::EntryKind kind;
  while (const auto name = reader->next_name(kind)) {
    if (block->rows.size() == block_entries) {
      folder.blocks_.push_back(std::move(block));
      queue.add(*folder.blocks_.back());
      block = std::make_unique<Block>();
    }
    Block::Row row;
    row.raw_at = static_cast<std::uint32_t>(block->names.size());
    row.raw_size = static_cast<std::uint32_t>(name->size());
    block->names += *name;
    block->rows.push_back(row);
    ++folder.count_;
  }
  folder.blocks_.push_back(std::move(block));
  queue.finish(*folder.blocks_.back());
  return folder;
}

ListedFolder::ListedFolder(ListedFolder&&) noexcept = default;
ListedFolder& ListedFolder::operator=(ListedFolder&&) noexcept = default;
ListedFolder::~ListedFolder() = default;

const ListedFolder::Block& ListedFolder::block_of(std::size_t entry) const {
  return *blocks_[entry / block_entries];
}

const std::optional<EntryFacts>& ListedFolder::facts(std::size_t entry) const {
  return block_of(entry).rows[entry % block_entries].facts;
}

std::string_view ListedFolder::text(std::size_t entry) const {
  const Block& block = block_of(entry);
  const Block::Row& row = block.rows[entry % block_entries];
  return block.in_texts(row.text_at, row.text_size);
}

std::string_view ListedFolder::lowered(std::size_t entry) const {
  const Block& block = block_of(entry);
  const Block::Row& row = block.rows[entry % block_entries];
  return block.in_texts(row.lowered_at, row.lowered_size);
}

std::vector<std::uint32_t> ListedFolder::name_order() const {
  struct Key {
    NameHead head;
    std::uint32_t entry;
  };
  std::vector<Key> keys;
  keys.reserve(count_);
  for (std::size_t entry = 0; entry < count_; ++entry)
    keys.push_back(
        {block_of(entry).rows[entry % block_entries].head, static_cast<std::uint32_t>(entry)});
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (!(a.head == b.head)) return a.head < b.head;
    const int by_name = lowered(a.entry).compare(lowered(b.entry));
    return by_name != 0 ? by_name < 0 : a.entry < b.entry;
  });
  std::vector<std::uint32_t> order(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].entry;
  return order;
}

}  // namespace kelmo::file_manager
