#include "src/file_manager/entry_table.hpp"

#include "platform/path_rules.hpp"
#include "text/unicode.hpp"

namespace kelmo::file_manager {

EntryTable::EntryTable(std::string& out, std::optional<std::string_view> shared_folder)
    : out_(out), table_(out), shared_folder_(shared_folder.has_value()) {
  for (const char* key : {"created", "dir", "ext", "hidden", "link", "modified", "name"})
    table_.column(key);
  if (shared_folder)
    table_.derived_column("path", *shared_folder, "name");
  else
    table_.column("path");
  table_.column("readonly");
  table_.column("size");
}

void EntryTable::add(const EntryFacts& facts, std::string_view name,
                     std::string_view path_before_name) {
  name_text_.clear();
  fw::append_json_chars(name_text_, name);
  table_.separator();
  fw::append_json_number(out_, facts.created);
  table_.separator();
  fw::append_json_bool(out_, facts.dir);
  table_.separator();
  if (const auto ext = platform::extension_of(name))
    fw::append_json_string(out_, kelmo::text::lower_case(*ext));
  else
    out_ += "\"\"";
  table_.separator();
  fw::append_json_bool(out_, facts.hidden_attribute || name.starts_with('.'));
  table_.separator();
  fw::append_json_bool(out_, facts.link);
  table_.separator();
  fw::append_json_number(out_, facts.modified);
  table_.separator();
  out_ += '"';
  out_ += name_text_;
  out_ += '"';
  if (!shared_folder_) {
    table_.separator();
    out_ += '"';
    out_ += path_before_name;
    out_ += name_text_;
    out_ += '"';
  }
  table_.separator();
  fw::append_json_bool(out_, facts.readonly);
  table_.separator();
  fw::append_json_number(out_, facts.size);
  ++records_;
}

}  // namespace kelmo::file_manager
