#include "src/file_manager/entry_table.hpp"

#include "platform/path_rules.hpp"
#include "text/unicode.hpp"

namespace kelmo::file_manager {

EntryTable::EntryTable(std::string& out, std::optional<std::string_view> shared_folder)
    : out_(out), table_(out), shared_folder_(shared_folder.has_value()) {
  // The booleans travel as the bits of one number: dir, hidden, link, readonly.
  table_.column("created");
  table_.flag_column("dir");
  table_.column("ext");
  table_.flag_column("hidden");
  table_.flag_column("link");
  table_.column("modified");
  table_.column("name");
  if (shared_folder)
    table_.derived_column("path", *shared_folder, "name");
  else
    table_.column("path");
  table_.flag_column("readonly");
  table_.column("size");
}

void EntryTable::append_row(std::string& text, const EntryFacts& facts, std::string_view name,
                            std::string_view path_before_name) const {
  text += ',';
  fw::append_json_number(text, facts.created);
  text += ',';
  if (const auto ext = platform::extension_of(name))
    fw::append_json_string(text, kelmo::text::lower_case(*ext));
  else
    text += "\"\"";
  text += ',';
  fw::append_json_number(text, facts.modified);
  text += ",\"";
  const std::size_t name_at = text.size();
  fw::append_json_chars(text, name);
  const std::size_t name_size = text.size() - name_at;
  text += '"';
  if (!shared_folder_) {
    text += ",\"";
    text += path_before_name;
    // Room first, so that the escaped name is copied from where it stays.
    text.reserve(text.size() + name_size + 64);
    text.append(std::string_view(text).substr(name_at, name_size));
    text += '"';
  }
  text += ',';
  fw::append_json_number(text, facts.size);
  const bool hidden = facts.hidden_attribute || name.starts_with('.');
  text += ',';
  fw::append_json_number(text, (facts.dir ? 1u : 0u) | (hidden ? 2u : 0u) | (facts.link ? 4u : 0u) |
                                   (facts.readonly ? 8u : 0u));
}

}  // namespace kelmo::file_manager
