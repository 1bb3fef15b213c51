#include "src/file_manager/entry_table.hpp"

#include "platform/path_rules.hpp"
#include "text/unicode.hpp"

namespace kelmo::file_manager {

EntryTable::EntryTable(std::string& out, std::string_view shared_folder)
    : EntryTable(out, nullptr, shared_folder) {}

EntryTable::EntryTable(std::string& out, const std::vector<std::string>& folders)
    : EntryTable(out, &folders, {}) {}

EntryTable::EntryTable(std::string& out, const std::vector<std::string>* folders,
                       std::string_view shared_folder)
    : out_(out), table_(out) {
  // The booleans travel as the bits of one number: dir, hidden, link, readonly.
  table_.column("created");
  table_.flag_column("dir");
  table_.column("ext");
  table_.flag_column("hidden");
  table_.flag_column("link");
  table_.column("modified");
  table_.column("name");
  if (folders)
    table_.indexed_column("path", *folders, "name");
  else
    table_.derived_column("path", shared_folder, "name");
  table_.flag_column("readonly");
  table_.column("size");
}

void EntryTable::append_row_start(std::string& text, const EntryFacts& facts,
                                  std::string_view name) {
  text += ',';
  fw::append_json_number(text, facts.created);
  text += ',';
  if (const auto ext = platform::extension_of(name))
    fw::append_json_string(text, kelmo::text::lower_case(*ext));
  else
    text += "\"\"";
  text += ',';
  fw::append_json_number(text, facts.modified);
  text += ',';
  fw::append_json_string(text, name);
}

void EntryTable::append_row_end(std::string& text, const EntryFacts& facts, std::string_view name) {
  text += ',';
  fw::append_json_number(text, facts.size);
  const bool hidden = facts.hidden_attribute || name.starts_with('.');
  text += ',';
  fw::append_json_number(text, (facts.dir ? 1u : 0u) | (hidden ? 2u : 0u) | (facts.link ? 4u : 0u) |
                                   (facts.readonly ? 8u : 0u));
}

std::size_t EntryTable::append_row_but_folder(std::string& text, const EntryFacts& facts,
                                              std::string_view name) {
  const std::size_t start = text.size();
  append_row_start(text, facts, name);
  const std::size_t folder_at = text.size() - start;
  append_row_end(text, facts, name);
  return folder_at;
}

}  // namespace kelmo::file_manager
