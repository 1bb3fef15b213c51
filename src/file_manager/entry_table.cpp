#include "src/file_manager/entry_table.hpp"

#include "platform/path_rules.hpp"
#include "text/unicode.hpp"

namespace kelmo::file_manager {

EntryTable::EntryTable(std::string& out, const std::function<void(fw::TableWriter&)>& path_column)
    : out_(out), table_(out) {
  // The booleans travel as the bits of one number: dir, hidden, link, readonly.
  table_.column("created");
  table_.flag_column("dir");
  table_.column("ext");
  table_.flag_column("hidden");
  table_.flag_column("link");
  // A file is mostly changed last when it was made, or soon after.
  table_.offset_column("modified", "created");
  table_.column("name");
  path_column(table_);
  table_.flag_column("readonly");
  table_.column("size");
}

EntryTable::EntryTable(std::string& out, std::string_view shared_folder)
    : EntryTable(out, [&](fw::TableWriter& table) {
        table.derived_column("path", shared_folder, "name");
      }) {}

EntryTable::EntryTable(std::string& out, const std::vector<std::string>& folders,
                       const std::vector<std::size_t>& counts)
    : EntryTable(out, [&](fw::TableWriter& table) {
        table.grouped_column("path", folders, counts, "name");
      }) {}

void EntryTable::append_row(std::string& text, const EntryFacts& facts, std::string_view name) {
  text += ',';
  fw::append_json_number(text, facts.created);
  text += ',';
  if (const auto ext = platform::extension_of(name))
    fw::append_json_string(text, kelmo::text::lower_case(*ext));
  else
    text += "\"\"";
  text += ',';
  // Both are seconds of a signed 64-bit count of 100 ns: below 2^53.
  fw::append_json_difference(text, facts.modified, facts.created);
  text += ',';
  fw::append_json_string(text, name);
  text += ',';
  fw::append_json_number(text, facts.size);
  const bool hidden = facts.hidden_attribute || name.starts_with('.');
  text += ',';
  fw::append_json_number(text, (facts.dir ? 1u : 0u) | (hidden ? 2u : 0u) | (facts.link ? 4u : 0u) |
                                   (facts.readonly ? 8u : 0u));
}

}  // namespace kelmo::file_manager
