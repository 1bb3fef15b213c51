// FileEntry records written straight into an answer's text as the rows of
// one table, for answers of many records (a big folder, a search): the
// same records as to_json makes, without a JSON tree in between. The rows
// are written first (on any thread, in pieces), the table's columns when
// the rows are added.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/answer_text.hpp"
#include "src/file_manager/file_entry.hpp"

namespace kelmo::file_manager {

class EntryTable {
 public:
  // Starts the table at the end of `out`. Every record's path is one
  // folder's path joined with the record's name: `shared_folder` is the
  // text of that folder's path with its separator, escaped as the inside
  // of a JSON string, and the paths are not written one by one.
  EntryTable(std::string& out, std::string_view shared_folder);
  // The same for records in many folders: `folders` holds the text of each
  // folder's path (written as `shared_folder` is), and each row the number
  // of its record's folder there, so that each folder's text travels once.
  EntryTable(std::string& out, const std::vector<std::string>& folders);

  // One record's values, for a table with a shared folder: `name` is the
  // text of the final component (valid UTF-8).
  static void append_row(std::string& text, const EntryFacts& facts, std::string_view name) {
    append_row_start(text, facts, name);
    append_row_end(text, facts, name);
  }
  // One record's values, for a table of many folders, but for its
  // folder's number: written before that number is known, answering where
  // in `text` the number goes. `append_row_in_folder` adds the row so
  // written, `row`, with the number written in its place (`folder`, as
  // append_json_number writes it).
  static std::size_t append_row_but_folder(std::string& text, const EntryFacts& facts,
                                           std::string_view name);
  static void append_row_in_folder(std::string& text, std::string_view row, std::size_t folder_at,
                                   std::string_view folder) {
    text.append(row.substr(0, folder_at));
    text += ',';
    text.append(folder);
    text.append(row.substr(folder_at));
  }
  // Rows written by the functions above, `count` of them, in order.
  void add_rows(std::string_view rows, std::size_t count) {
    table_.end_columns();
    out_ += rows;
    records_ += count;
  }

  // Ends the table: false when it holds no record (written as []).
  bool finish() { return table_.finish(records_); }

 private:
  EntryTable(std::string& out, const std::vector<std::string>* folders,
             std::string_view shared_folder);
  // The values before the path's, and those after it.
  static void append_row_start(std::string& text, const EntryFacts& facts, std::string_view name);
  static void append_row_end(std::string& text, const EntryFacts& facts, std::string_view name);
  std::string& out_;
  fw::TableWriter table_;
  std::size_t records_ = 0;
};

}  // namespace kelmo::file_manager
