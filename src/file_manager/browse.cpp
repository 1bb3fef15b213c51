#include "src/file_manager/browse.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/answer_text.hpp"
#include "platform/file_facts.hpp"
#include "platform/path_rules.hpp"
#include "platform/places.hpp"
#include "src/file_manager/entry_table.hpp"
#include "src/file_manager/file_entry.hpp"
#include "src/file_manager/parallel.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {
namespace {

// One entry of a listing: its name's place in the listing's name buffer
// (the bytes as the system gave them, then the text and the lower-cased
// text), and its facts once examined.
struct ListedRow {
  std::uint32_t raw_at = 0, raw_size = 0;
  std::uint32_t text_at = 0, text_size = 0;
  std::uint32_t lowered_at = 0, lowered_size = 0;
  std::optional<EntryFacts> facts;
};

// What a listing is sorted by, packed so that most comparisons stay within
// the key: the first eight bytes of the lower-cased name (zero-padded, and
// names hold no zero byte), then the whole name, then the listing order.
struct NameKey {
  std::uint64_t head;
  std::uint32_t row;
};

std::uint64_t head_of(std::string_view lowered) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i)
    head = head << 8 | (i < lowered.size() ? static_cast<unsigned char>(lowered[i]) : 0u);
  return head;
}

// The rows in listing order: lower-cased names in byte order, equal names
// in the order the folder yielded them.
std::vector<std::uint32_t> name_order(const std::vector<ListedRow>& rows,
                                      const std::string& texts) {
  std::vector<NameKey> keys(rows.size());
  for (std::uint32_t i = 0; i < rows.size(); ++i)
    keys[i] = {head_of(std::string_view(texts).substr(rows[i].lowered_at, rows[i].lowered_size)),
               i};
  const auto lowered = [&](std::uint32_t row) {
    return std::string_view(texts).substr(rows[row].lowered_at, rows[row].lowered_size);
  };
  std::sort(keys.begin(), keys.end(), [&](const NameKey& a, const NameKey& b) {
    if (a.head != b.head) return a.head < b.head;
    const int by_name = lowered(a.row).compare(lowered(b.row));
    return by_name != 0 ? by_name < 0 : a.row < b.row;
  });
  std::vector<std::uint32_t> order(rows.size());
  for (std::size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].row;
  return order;
}

bool is_folder(const std::string& path) {
  const auto facts = platform::examine(path, platform::Follow::yes);
  return facts && facts->folder;
}

}  // namespace

Result<nlohmann::json> list_folder(const std::string& path) {
  auto reader = platform::FolderReader::open(path);
  if (!reader) return std::unexpected(reader.error());
  // All names in one buffer: first as the system gave them.
  std::string names;
  std::vector<ListedRow> rows;
  platform::EntryKind kind;
  while (const auto name = reader->next_name(kind)) {
    ListedRow row;
    row.raw_at = static_cast<std::uint32_t>(names.size());
    row.raw_size = static_cast<std::uint32_t>(name->size());
    names += *name;
    rows.push_back(row);
  }

  // Each entry is examined once (entries that cannot be are left out),
  // while this thread puts the names in order: folders go first, but the
  // order among folders and among the rest is that of the names alone.
  std::string texts;
  std::vector<std::uint32_t> order;
  for_each_range(
      rows.size(),
      [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
          rows[i].facts = examine_listed(
              *reader, std::string_view(names).substr(rows[i].raw_at, rows[i].raw_size));
      },
      [&] {
        texts.reserve(names.size() * 2);
        for (ListedRow& row : rows) {
          const std::string_view raw = std::string_view(names).substr(row.raw_at, row.raw_size);
          row.text_at = static_cast<std::uint32_t>(texts.size());
          texts += kelmo::text::lossy_utf8(raw);
          row.text_size = static_cast<std::uint32_t>(texts.size() - row.text_at);
          row.lowered_at = static_cast<std::uint32_t>(texts.size());
          texts +=
              kelmo::text::lower_case(std::string_view(texts).substr(row.text_at, row.text_size));
          row.lowered_size = static_cast<std::uint32_t>(texts.size() - row.lowered_at);
        }
        order = name_order(rows, texts);
      });

  // The answer's text, written straight: the rows are its only big part.
  std::string path_before_name;
  fw::append_json_chars(path_before_name, kelmo::text::lossy_utf8(platform::join_path(path, "")));
  std::string text = "{\"entries\":";
  text.reserve(rows.size() * (2 * path_before_name.size() + 3 * 24 + 80));
  EntryTable table(text, path_before_name);
  for (const bool folders : {true, false}) {
    for (const std::uint32_t i : order) {
      const ListedRow& row = rows[i];
      if (!row.facts || row.facts->dir != folders) continue;
      table.add(*row.facts, std::string_view(texts).substr(row.text_at, row.text_size),
                path_before_name);
    }
  }
  const bool as_table = table.finish();
  text += ",\"parent\":";
  const auto parent = platform::parent_path(path);
  if (parent)
    fw::append_json_string(text, kelmo::text::lossy_utf8(*parent));
  else
    text += "null";
  text += ",\"path\":";
  fw::append_json_string(text, kelmo::text::lossy_utf8(path));
  text += '}';
  if (!as_table) return fw::prebuilt_answer(std::move(text));
  return fw::prebuilt_answer(std::move(text), {{"entries"}});
}

nlohmann::json list_roots() {
  const std::string home = platform::home_folder();
  nlohmann::json places = nlohmann::json::array({{{"id", "home"}, {"path", home}}});
  for (const platform::WellKnownFolder& known : platform::well_known_folders) {
    const std::string candidate = platform::join_path(home, known.folder_name);
    if (is_folder(candidate)) places.push_back({{"id", known.id}, {"path", candidate}});
  }
  nlohmann::json drives = nlohmann::json::array();
  for (const std::string& root : platform::drive_roots())
    drives.push_back({{"name", root}, {"path", root}});
  return nlohmann::json{{"drives", std::move(drives)},
                        {"places", std::move(places)},
                        {"sep", std::string(1, platform::path_separator)}};
}

}  // namespace kelmo::file_manager
