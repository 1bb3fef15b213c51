// Lookup of a fixed table of named entries by exact name: a name is compared
// only with the names of its own byte length, each over its whole length (no
// case folding, trimming or prefix matching). The groups by length reach the
// longest name of the table, as found when the program is compiled, so no
// name added to the table can ever index past them.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kelmo::shell {

// `Entries` is an array of records with a `name` (std::string_view).
template <const auto& Entries>
class NamesByLength {
 public:
  using Entry = std::remove_cvref_t<decltype(*std::begin(Entries))>;

  static constexpr std::size_t longest = [] {
    std::size_t length = 0;
    for (const Entry& entry : Entries) length = std::max(length, entry.name.size());
    return length;
  }();

  // The entry named `name`, or null.
  static const Entry* find(std::string_view name) {
    if (name.size() > longest) return nullptr;
    for (const Entry* entry : groups()[name.size()]) {
      if (entry->name == name) return entry;
    }
    return nullptr;
  }

 private:
  using Groups = std::array<std::vector<const Entry*>, longest + 1>;

  static const Groups& groups() {
    static const Groups grouped = [] {
      Groups by_length;
      for (const Entry& entry : Entries) by_length[entry.name.size()].push_back(&entry);
      return by_length;
    }();
    return grouped;
  }
};

}  // namespace kelmo::shell
