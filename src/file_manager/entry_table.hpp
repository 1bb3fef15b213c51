// FileEntry records written straight into an answer's text as the rows of
// one table, for answers of many records (a big folder, a search): the
// same records as to_json makes, without a JSON tree in between.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/answer_text.hpp"
#include "src/file_manager/file_entry.hpp"

namespace kelmo::file_manager {

class EntryTable {
 public:
  // Starts the table at the end of `out`. When every record's path is one
  // folder's path joined with the record's name, `shared_folder` is the
  // text of that folder's path with its separator, escaped as the inside
  // of a JSON string, and the paths are not written one by one.
  explicit EntryTable(std::string& out, std::optional<std::string_view> shared_folder = {});

  // One record: `name` is the text of the final component (valid UTF-8),
  // `path_before_name` the text of the path up to it, escaped as the
  // inside of a JSON string (unused with a shared folder).
  void add(const EntryFacts& facts, std::string_view name, std::string_view path_before_name) {
    table_.end_columns();
    append_row(out_, facts, name, path_before_name);
    ++records_;
  }

  // The same record's values written at the end of any text, so that rows
  // can be written apart (on several threads) and added in order.
  void append_row(std::string& text, const EntryFacts& facts, std::string_view name,
                  std::string_view path_before_name) const;
  void add_rows(std::string_view rows, std::size_t count) {
    table_.end_columns();
    out_ += rows;
    records_ += count;
  }

  // Ends the table: false when it holds no record (written as []).
  bool finish() { return table_.finish(records_); }

 private:
  std::string& out_;
  fw::TableWriter table_;
  std::size_t records_ = 0;
  bool shared_folder_;
};

}  // namespace kelmo::file_manager
