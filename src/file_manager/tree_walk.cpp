#include "src/file_manager/tree_walk.hpp"

#include <utility>
#include <vector>

#include "framework/core/answer_text.hpp"
#include "platform/file_facts.hpp"
#include "platform/path_rules.hpp"
#include "src/file_manager/entry_table.hpp"
#include "src/file_manager/file_entry.hpp"
#include "src/file_manager/ordered_walk.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {
namespace {

// Results go ahead of a search's answer in parts of this many, when its
// caller takes parts.
constexpr std::size_t rows_per_part = 8192;

// Room that the rows and their folders' runs take in a table's text, within
// a few bytes of header.
std::size_t table_room(const std::string& rows, const std::vector<std::string>& folders) {
  std::size_t size = rows.size();
  for (const std::string& folder : folders) size += folder.size() + 3 + 21;
  return size;
}

// The enumeration's own word on whether an entry is a folder to walk into;
// only when it has none is the entry examined (never through a link).
bool is_walkable_folder(const platform::FolderReader& reader, std::string_view name,
                        platform::EntryKind kind) {
  if (kind != platform::EntryKind::unknown) return kind == platform::EntryKind::folder;
  const auto facts = reader.examine(name, platform::Follow::no);
  return facts && facts->folder;
}

// What a search finds out about an entry: when its lower-cased name holds
// the query and it could be examined, where its record's row is in the
// folder's text.
struct SearchInfo {
  std::uint32_t row_at = 0, row_size = 0;
};

// What totals need of an entry: its own examination's kind and size.
struct TotalsInfo {
  enum class Kind : std::uint8_t { unexamined, folder, other } kind = Kind::unexamined;
  std::uint64_t size = 0;
};

}  // namespace

nlohmann::json search_names(const std::string& root, std::string_view query, std::uint64_t limit,
                            std::size_t entry_cap, fw::AnswerParts* parts) {
  const std::string wanted = kelmo::text::lower_case(kelmo::text::lossy_utf8(query));
  // The results not sent ahead yet, `unsent` of them.
  std::string rows;
  std::size_t unsent = 0;
  // The texts of their folders, escaped, and how many results each holds:
  // each folder is walked once, its entries one after another.
  std::vector<std::string> folders;
  std::vector<std::size_t> counts;
  const auto send_ahead = [&] {
    std::string part;
    part.reserve(table_room(rows, folders) + 256);
    EntryTable table(part, folders, counts);
    table.add_rows(rows, unsent);
    table.finish();
    // Refused, the rows stay for the answer, and so do all later ones.
    if (!parts->send({"entries"}, part)) {
      parts = nullptr;
      return;
    }
    rows.clear();
    folders.clear();
    counts.clear();
    unsent = 0;
  };
  std::uint64_t found = 0;
  std::size_t counted = 0;
  bool cap_hit = false;
  std::uint32_t last_folder = 0;  // the folder of the last result
  walk_in_order<SearchInfo>(
      root,
      [&](const platform::FolderReader& reader, std::string_view name, platform::EntryKind kind,
          SearchInfo& info, std::string& rows_here) {
        std::string text = kelmo::text::lossy_utf8(name);
        if (wanted.empty() || kelmo::text::lower_case(text).find(wanted) != std::string::npos) {
          if (const auto facts = examine_listed(reader, name)) {
            info.row_at = static_cast<std::uint32_t>(rows_here.size());
            EntryTable::append_row(rows_here, *facts, text);
            info.row_size = static_cast<std::uint32_t>(rows_here.size() - info.row_at);
          }
        }
        return is_walkable_folder(reader, name, kind);
      },
      [&](const WalkedFolder<SearchInfo>& folder, const WalkedFolder<SearchInfo>::Entry& entry) {
        if (counted == entry_cap) {
          cap_hit = true;
          return false;
        }
        ++counted;
        if (found == limit) return false;
        if (entry.info.row_size == 0) return true;
        if (folders.empty() || last_folder != folder.number) {
          last_folder = folder.number;
          folders.emplace_back();
          fw::append_json_chars(folders.back(),
                                kelmo::text::lossy_utf8(platform::join_path(folder.path, "")));
          counts.push_back(0);
        }
        rows.append(folder.text, entry.info.row_at, entry.info.row_size);
        ++counts.back();
        ++found;
        if (++unsent == rows_per_part && parts) send_ahead();
        return true;
      });
  std::string text = "{\"complete\":";
  fw::append_json_bool(text, !cap_hit && found < limit);
  text += ",\"entries\":";
  text.reserve(text.size() + table_room(rows, folders) + 64);
  EntryTable table(text, folders, counts);
  table.add_rows(rows, unsent);
  std::string().swap(rows);
  const bool as_table = table.finish();
  text += '}';
  if (!as_table) return fw::prebuilt_answer(std::move(text));
  return fw::prebuilt_answer(std::move(text), {{"entries"}});
}

Result<nlohmann::json> describe_with_totals(const std::string& path, std::size_t entry_cap) {
  auto entry = entry_to_json(path);
  if (!entry) return std::unexpected(std::string(not_found_text));
  const auto followed = platform::examine(path, platform::Follow::yes);
  if (!followed || !followed->folder) return std::move(*entry);
  std::uint64_t bytes = 0, dirs = 0, files = 0;
  std::size_t counted = 0;
  using Kind = TotalsInfo::Kind;
  walk_in_order<TotalsInfo>(
      path,
      [](const platform::FolderReader& reader, std::string_view name, platform::EntryKind kind,
         TotalsInfo& info, std::string&) {
        // A folder, as the enumeration says, needs no examination of its own.
        if (kind == platform::EntryKind::folder) {
          info.kind = Kind::folder;
          return true;
        }
        if (const auto own = reader.examine(name, platform::Follow::no)) {
          info.kind = own->folder ? Kind::folder : Kind::other;
          info.size = own->size;
        }
        return info.kind == Kind::folder;
      },
      [&](const WalkedFolder<TotalsInfo>&, const WalkedFolder<TotalsInfo>::Entry& listed) {
        if (counted == entry_cap) return false;
        if (listed.info.kind == Kind::folder) {
          ++dirs;
        } else if (listed.info.kind == Kind::other) {
          ++files;
          bytes += listed.info.size;
        }
        ++counted;
        return true;
      });
  (*entry)["contains"] = {{"bytes", bytes}, {"dirs", dirs}, {"files", files}};
  return std::move(*entry);
}

}  // namespace kelmo::file_manager
