// How answers travel to the page as text. Every answer is written exactly as
// nlohmann's dump writes it (invalid UTF-8 replaced), with one saving: an
// array of many records that share their keys goes as a table, the keys
// once and then the values row after row, and the page API turns each
// table back into the very same records before any caller sees it.
//
// Commands with big answers may write their answer's text themselves, with
// the writers below, and hand it over as a prebuilt answer: no JSON tree is
// built, copied or freed on the way.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// `text` as a JSON string, as nlohmann's dump with the replace handler writes it.
void append_json_string(std::string& out, std::string_view text);
// The same without the quotes around it: pieces of one string written apart.
void append_json_chars(std::string& out, std::string_view text);
void append_json_number(std::string& out, std::uint64_t number);
// `number - base`, which may be below zero.
void append_json_difference(std::string& out, std::uint64_t number, std::uint64_t base);
inline void append_json_bool(std::string& out, bool value) { out += value ? "true" : "false"; }

// Where the tables of an answer are: one path of keys and indices from the
// answer's root to each table.
using TablePath = std::vector<nlohmann::json>;

// Writes one array of records as a table at the end of `out`: first its
// columns, in byte order of their keys (the order every record's keys are
// written in), then for each record its values in the order of the columns,
// through the append functions above, each value preceded by `separator()`.
// A derived column has no values of its own: each record's value is a text
// shared by all of them followed by the value of an earlier column. Nor
// has a grouped column: the records come in runs, each run's records share
// one text of the column's list, and each record's value is its run's text
// followed by the value of an earlier column (each text travels once, and
// no row says which it takes). Flag columns have no values either: their
// booleans are the bits of one number written after the row's other values.
// An offset column's values are numbers: each record's value is the row's
// number added to its value of an earlier column of numbers (small for
// values close to each other). The page adds them as doubles: every value,
// and every sum, must be an integer of magnitude below 2^53.
class TableWriter {
 public:
  explicit TableWriter(std::string& out);
  void column(std::string_view key);
  // `prefix` is the shared text, already escaped as the inside of a JSON string.
  void derived_column(std::string_view key, std::string_view prefix, std::string_view source);
  // `prefixes` are the texts of the runs, in order, each already escaped as
  // the inside of a JSON string; run i is the next `counts[i]` records.
  void grouped_column(std::string_view key, const std::vector<std::string>& prefixes,
                      const std::vector<std::size_t>& counts, std::string_view source);
  void offset_column(std::string_view key, std::string_view source);
  // A column of booleans written as one bit of a number that ends each row
  // (after the row's other values, through append_json_number): the first
  // such column is bit 0 of it, the next bit 1, up to 31 of them.
  void flag_column(std::string_view key);
  // Before each value.
  void separator() {
    end_columns();
    *out_ += ',';
  }
  // Before values written elsewhere (each preceded by a comma) are added
  // to the text.
  void end_columns() {
    if (!columns_ended_) {
      *out_ += ']';
      columns_ended_ = true;
    }
  }
  // Ends the table; answers whether anything was written as a table (an
  // array without records is written as the plain empty array).
  bool finish(std::size_t records);

 private:
  void key(std::string_view key);
  std::string* out_;
  std::size_t start_;
  std::string previous_;
  bool columns_ended_ = false;
  unsigned flags_ = 0;
};

// An answer whose JSON text is already written, with the paths of its tables.
nlohmann::json prebuilt_answer(std::string text, const std::vector<TablePath>& tables = {});

// The text the page receives for `value`, and the paths of its tables.
struct AnswerText {
  std::string text;
  std::vector<TablePath> tables;
};
// The text starts with `before` (what goes around it, written first so
// that a big answer is not copied again).
AnswerText answer_text(const nlohmann::json& value, std::string_view before = {});

// The tables' paths as the JSON text the envelope carries.
std::string table_paths_text(const std::vector<TablePath>& tables);

// What the page holds once the page API has read the answer: prebuilt
// answers parsed, tables turned back into records.
nlohmann::json plain_json(const nlohmann::json& value);

}  // namespace fw
