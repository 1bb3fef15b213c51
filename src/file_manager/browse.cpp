#include "src/file_manager/browse.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/answer_text.hpp"
#include "platform/file_facts.hpp"
#include "platform/path_rules.hpp"
#include "platform/places.hpp"
#include "src/file_manager/entry_table.hpp"
#include "src/file_manager/listed_folder.hpp"
#include "src/file_manager/parallel.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {
namespace {

// Rows are written in pieces of this many, each piece on whichever thread
// is free, and the pieces joined in order.
constexpr std::size_t rows_per_piece = 4096;

bool is_folder(const std::string& path) {
  const auto facts = platform::examine(path, platform::Follow::yes);
  return facts && facts->folder;
}

}  // namespace

Result<nlohmann::json> list_folder(const std::string& path) {
  auto folder = ListedFolder::read(path);
  if (!folder) return std::unexpected(folder.error());

  // Folders go first, but the order among folders and among the rest is
  // that of the names alone; entries that could not be examined are left out.
  std::vector<std::uint32_t> shown;
  shown.reserve(folder->size());
  const std::vector<std::uint32_t> by_name = folder->name_order();
  for (const bool folders : {true, false})
    for (const std::uint32_t entry : by_name)
      if (const auto& facts = folder->facts(entry); facts && facts->dir == folders)
        shown.push_back(entry);

  // The answer's text, written straight: the rows are its only big part.
  std::string path_before_name;
  fw::append_json_chars(path_before_name, kelmo::text::lossy_utf8(platform::join_path(path, "")));
  std::string text = "{\"entries\":";
  EntryTable table(text, path_before_name);
  std::vector<std::string> pieces((shown.size() + rows_per_piece - 1) / rows_per_piece);
  for_each_piece(pieces.size(), [&](std::size_t piece) {
    const std::size_t begin = piece * rows_per_piece;
    const std::size_t end = std::min(shown.size(), begin + rows_per_piece);
    std::string& rows = pieces[piece];
    rows.reserve((end - begin) * 96);
    for (std::size_t i = begin; i < end; ++i)
      EntryTable::append_row(rows, *folder->facts(shown[i]), folder->text(shown[i]));
  });
  std::size_t size = text.size() + 256 + 2 * path.size();
  for (const std::string& rows : pieces) size += rows.size();
  text.reserve(size);
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    const std::size_t begin = piece * rows_per_piece;
    table.add_rows(pieces[piece], std::min(shown.size(), begin + rows_per_piece) - begin);
    std::string().swap(pieces[piece]);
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
