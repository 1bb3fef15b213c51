// FileEntry records written straight into an answer's text as the rows of
// one table, for answers of many records (a big folder, a search): the
// same records as to_json makes, without a JSON tree in between. The rows
// are written apart (on any thread, in pieces) and added in order once the
// table's columns are written, which a search can only write at its end.
#pragma once

#include <cstddef>
#include <functional>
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
  // The same for records in many folders, each folder's in one run: run i
  // is the next `counts[i]` records, in the folder whose path's text is
  // `folders[i]` (written as `shared_folder` is), so that each folder's
  // text travels once and no row says which folder it is in.
  EntryTable(std::string& out, const std::vector<std::string>& folders,
             const std::vector<std::size_t>& counts);

  // One record's values: `name` is the text of the final component (valid
  // UTF-8).
  static void append_row(std::string& text, const EntryFacts& facts, std::string_view name);
  // Rows written by append_row, `count` of them, in order.
  void add_rows(std::string_view rows, std::size_t count) {
    table_.end_columns();
    out_ += rows;
    records_ += count;
  }

  // Ends the table: false when it holds no record (written as []).
  bool finish() { return table_.finish(records_); }

 private:
  // The columns, the path's written by `path_column`.
  EntryTable(std::string& out, const std::function<void(fw::TableWriter&)>& path_column);
  std::string& out_;
  fw::TableWriter table_;
  std::size_t records_ = 0;
};

}  // namespace kelmo::file_manager
