// The walk that totals and search share, read ahead on several threads but
// seen by the caller exactly as the one-at-a-time walk: a stack of folders,
// the last one pushed read first, each folder's entries handled in the
// order its enumeration yields them before any entry below it.
//
// Helper threads read folders ahead of the walk, each holding one folder
// open at a time (so at most worker_threads() folders are open at once),
// and look at each entry there (`inspect`). The calling thread hands the
// entries to `visit` in walk order, reading a folder itself when no helper
// has taken it yet; when `visit` ends the walk, whatever was read ahead is
// dropped. Read-ahead is bounded by a count of entries waiting.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_facts.hpp"
#include "platform/path_rules.hpp"
#include "src/file_manager/parallel.hpp"

namespace kelmo::file_manager {

// One folder as the walk read it.
template <class Info>
struct WalkedFolder {
  struct Entry {
    std::uint32_t name_at = 0, name_size = 0;
    bool walk_into = false;    // a folder to walk into, when the walk gets here
    std::uint32_t folder = 0;  // its folder's number then
    Info info;
  };
  std::string path;
  std::uint32_t number = 0;  // the folder's own in this walk, never another's
  std::string names;         // the entries' names, one after another
  std::string text;          // what `inspect` wrote about the entries, for `visit`
  std::vector<Entry> entries;

  std::string_view name(const Entry& entry) const {
    return std::string_view(names).substr(entry.name_at, entry.name_size);
  }
};

// `inspect(reader, name, kind, info, text)` fills an entry's Info, may add
// to its folder's `text`, and answers whether it is a folder to walk into;
// it runs on any thread. `visit(folder, entry)` runs on the calling thread
// in walk order and answers false to end the walk (the entry is then not
// walked into).
template <class Info, class Inspect, class Visit>
void walk_in_order(const std::string& root, Inspect&& inspect, Visit&& visit) {
  using Folder = WalkedFolder<Info>;
  enum class State { waiting, reading, read };
  struct Node {
    std::string path;
    State state = State::waiting;
    std::unique_ptr<Folder> folder;
  };
  constexpr std::size_t most_entries_waiting = 1 << 20;

  std::mutex mutex;
  // Each wakes only who waits for it: helpers for folders to read, the walk
  // for the folder it is at.
  std::condition_variable work_changed;
  std::condition_variable folder_read;
  std::vector<std::unique_ptr<Node>> nodes;
  std::vector<std::uint32_t> to_read;  // last in, first out, like the walk
  std::size_t entries_waiting = 0;
  bool ended = false;

  // Reads the folder of node `number` (whose state the caller has set to
  // reading) and publishes it with the folders found in it.
  const auto read = [&](std::uint32_t number, const std::string& path) {
    auto folder = std::make_unique<Folder>();
    folder->path = path;
    folder->number = number;
    std::vector<std::unique_ptr<Node>> children;
    if (auto reader = platform::FolderReader::open(path)) {
      platform::EntryKind kind;
      while (const auto name = reader->next_name(kind)) {
        typename Folder::Entry entry;
        entry.name_at = static_cast<std::uint32_t>(folder->names.size());
        entry.name_size = static_cast<std::uint32_t>(name->size());
        folder->names += *name;
        entry.walk_into = inspect(*reader, *name, kind, entry.info, folder->text);
        if (entry.walk_into) {
          children.push_back(std::make_unique<Node>());
          children.back()->path = platform::join_path(path, *name);
        }
        folder->entries.push_back(std::move(entry));
      }
    }
    std::lock_guard lock(mutex);
    auto child = children.begin();
    for (auto& entry : folder->entries) {
      if (!entry.walk_into) continue;
      entry.folder = static_cast<std::uint32_t>(nodes.size());
      nodes.push_back(std::move(*child++));
      to_read.push_back(entry.folder);
    }
    entries_waiting += folder->entries.size();
    nodes[number]->folder = std::move(folder);
    nodes[number]->state = State::read;
    folder_read.notify_one();
    if (!children.empty()) work_changed.notify_all();
  };

  const auto help = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      work_changed.wait(lock, [&] {
        return ended || (!to_read.empty() && entries_waiting < most_entries_waiting);
      });
      if (ended) return;
      const std::uint32_t number = to_read.back();
      to_read.pop_back();
      Node& node = *nodes[number];
      if (node.state != State::waiting) continue;  // the walk took it itself
      node.state = State::reading;
      const std::string path = node.path;
      lock.unlock();
      read(number, path);
      lock.lock();
    }
  };

  nodes.push_back(std::make_unique<Node>());
  nodes[0]->path = root;
  std::vector<std::jthread> helpers;
  {
    std::lock_guard lock(mutex);
    to_read.push_back(0);
  }
  for (std::size_t t = 1; t < worker_threads(); ++t) {
    try {
      helpers.emplace_back(help);
    } catch (const std::system_error&) {
      break;  // fewer helpers, or none: the walk reads alone
    }
  }

  std::vector<std::uint32_t> stack{0};
  while (!stack.empty()) {
    const std::uint32_t number = stack.back();
    stack.pop_back();
    std::unique_ptr<Folder> folder;
    {
      std::unique_lock lock(mutex);
      Node& node = *nodes[number];
      if (node.state == State::waiting) {
        node.state = State::reading;
        const std::string path = node.path;
        lock.unlock();
        read(number, path);
        lock.lock();
      }
      folder_read.wait(lock, [&] { return node.state == State::read; });
      folder = std::move(node.folder);
      const bool was_full = entries_waiting >= most_entries_waiting;
      entries_waiting -= folder->entries.size();
      if (was_full && entries_waiting < most_entries_waiting) work_changed.notify_all();
    }
    bool going_on = true;
    for (const auto& entry : folder->entries) {
      if (!visit(*folder, entry)) {
        going_on = false;
        break;
      }
      if (entry.walk_into) stack.push_back(entry.folder);
    }
    if (!going_on) break;
  }
  std::lock_guard lock(mutex);
  ended = true;
  work_changed.notify_all();
}

}  // namespace kelmo::file_manager
