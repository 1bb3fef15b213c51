/*
 * Turns JSON values into answer text and back. answer_text() runs a Writer over the value, which
 * appends to one string, writes suitable arrays as tables and notes each table's path;
 * plain_json() parses that text and follows the paths to rebuild the records. TableWriter lets a
 * command write the same table form by hand, and prebuilt_answer() packs such text with its paths
 * into a binary value that Writer splices in. The escaping helpers serve both routes, so their
 * output has to stay byte for byte what dump() gives.
 */
#include "framework/core/answer_text.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace fw {
namespace {

using nlohmann::json;

// Marks a binary value as an answer's prebuilt text. Its bytes are the
// tables' paths as JSON text, a line feed, then the answer's text.
constexpr std::uint64_t prebuilt_subtype = 0x4b4c;  // "KL"

// Tables pay off from this many records on; smaller arrays go as they are.
constexpr std::size_t smallest_table = 16;

// The length of the well-formed UTF-8 sequence at `at`, 0 when ill-formed
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t utf8_sequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t left = text.size() - at;
  // Tests the length before reading, so a sequence cut off by the end of the text counts as
  // ill-formed: C3 A9 gives 2, a final C3 alone gives 0.
  const auto tail = [&](std::size_t i) { return i < left && (byte(at + i) & 0xC0) == 0x80; };
  if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 2) return 0;
    const unsigned char second = byte(at + 1);
    // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 the surrogate U+D800.
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second > 0x9F) return 0;
    return tail(1) && tail(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 2) return 0;
    const unsigned char second = byte(at + 1);
    // F0 8F BF BF would spell U+FFFF, which fits in three bytes, and F4 90 80 80 would be
    // U+110000.
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second > 0x8F) return 0;
    return tail(1) && tail(2) && tail(3) ? 4 : 0;
  }
  return 0;
}

bool is_prebuilt(const json& value) {
  return value.is_binary() && value.get_binary().has_subtype() &&
         value.get_binary().subtype() == prebuilt_subtype;
}

struct PrebuiltParts {
  std::string_view tables;
  std::string_view text;
};

// Both views point into the bytes of `value`, which must outlive them.
PrebuiltParts parts_of(const json& value) {
  const auto& bytes = value.get_binary();
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The first line feed is the separator: dump() writes the paths on one line and escapes line
  // feeds inside keys. The answer's text after it may hold more of them.
  const std::size_t cut = all.find('\n');
  return {all.substr(0, cut), all.substr(cut + 1)};
}

std::vector<TablePath> parse_paths(std::string_view text) {
  std::vector<TablePath> paths;
  for (const json& path : json::parse(text)) paths.push_back(path.get<TablePath>());
  return paths;
}

// An array of at least `smallest_table` objects with one set of keys, none
// of which a page object would take for its prototype.
bool goes_as_table(const json& array) {
  if (array.size() < smallest_table || !array.front().is_object()) return false;
  const json& first = array.front();
  if (first.empty() || first.contains("__proto__")) return false;
  for (const json& record : array) {
    if (!record.is_object() || record.size() != first.size()) return false;
    // Objects iterate in key order, so walking two of them in step compares their key sets. The
    // equal sizes checked above keep `key` from running past its end.
    auto key = first.begin();
    for (auto item = record.begin(); item != record.end(); ++item, ++key)
      if (item.key() != key.key()) return false;
  }
  return true;
}

// path_ holds the steps from the root to the value being written. Each push is undone after its
// child is written, so write_table() and splice() can use it as it stands.
class Writer {
 public:
  explicit Writer(AnswerText& out) : out_(out) {}

  // `tables_allowed` is false for everything below a table's values, however deep, so tables never
  // nest.
  void write(const json& value, bool tables_allowed) {
    std::string& text = out_.text;
    switch (value.type()) {
      case json::value_t::object: {
        text += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
          if (!first) text += ',';
          first = false;
          append_json_string(text, key);
          text += ':';
          path_.push_back(key);
          write(item, tables_allowed);
          path_.pop_back();
        }
        text += '}';
        return;
      }
      case json::value_t::array:
        if (tables_allowed && goes_as_table(value)) return write_table(value);
        text += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (i) text += ',';
          path_.push_back(i);
          write(value[i], tables_allowed);
          path_.pop_back();
        }
        text += ']';
        return;
      case json::value_t::string:
        append_json_string(text, value.get_ref<const std::string&>());
        return;
      case json::value_t::binary:
        if (is_prebuilt(value)) return splice(value, tables_allowed);
        [[fallthrough]];
      default:
        text += value.dump(-1, ' ', false, json::error_handler_t::replace);
    }
  }

 private:
  void write_table(const json& records) {
    std::string& text = out_.text;
    text += "[[";
    bool first = true;
    // The first record's keys stand for all, since goes_as_table() found the same keys in each.
    // Records {"a":1,"b":2} and {"a":3,"b":4} would become [["a","b"],1,2,3,4].
    for (const auto& item : records.front().items()) {
      if (!first) text += ',';
      first = false;
      append_json_string(text, item.key());
    }
    text += ']';
    for (const json& record : records) {
      for (const auto& item : record.items()) {
        text += ',';
        write(item.value(), false);
      }
    }
    text += ']';
    out_.tables.push_back(path_);
  }

  void splice(const json& value, bool tables_allowed) {
    const PrebuiltParts parts = parts_of(value);
    // "[]" is exactly what table_paths_text() gives for no tables, so such text can be spliced
    // even inside a table.
    if (!tables_allowed && parts.tables != "[]") {
      // Inside a table every value goes plain.
      out_.text += plain_json(value).dump(-1, ' ', false, json::error_handler_t::replace);
      return;
    }
    // Room for what usually follows a big answer (the envelope's end), so
    // that it is not copied once more to grow.
    out_.text.reserve(out_.text.size() + parts.text.size() + 256);
    out_.text += parts.text;
    for (TablePath inner : parse_paths(parts.tables)) {
      // The stored paths start at the prebuilt value, not at the root: ["rows"] inside a value at
      // ["data",0] becomes ["data",0,"rows"].
      inner.insert(inner.begin(), path_.begin(), path_.end());
      out_.tables.push_back(std::move(inner));
    }
  }

  AnswerText& out_;
  TablePath path_;
};

// Null when a step does not fit. The checks come before operator[], which would otherwise insert a
// missing key into the tree.
json* at_path(json& root, const TablePath& path) {
  json* here = &root;
  for (const json& step : path) {
    if (step.is_string()) {
      if (!here->is_object() || !here->contains(step.get<std::string>())) return nullptr;
      here = &(*here)[step.get<std::string>()];
    } else {
      const auto index = step.get<std::size_t>();
      if (!here->is_array() || index >= here->size()) return nullptr;
      here = &(*here)[index];
    }
  }
  return here;
}

// Undoes a table. A column's shape tells its kind: a string is plain, [key,number] a flag,
// [key,source] an offset, [key,text,source] derived, and [key,texts,source,counts] grouped.
json records_of_table(const json& table) {
  const json& columns = table.at(0);
  std::size_t width = 0;
  bool flags = false;
  const auto is_flag = [](const json& column) {
    return column.is_array() && column.size() == 2 && column[1].is_number();
  };
  for (const json& column : columns) {
    // `width` counts the values in one row; derived and grouped columns add none, and all flags
    // together add one. [["id",["on",0]],7,1,8,0] has width 2 and gives id 7 with on true, then id
    // 8 with on false.
    width += column.is_string() || (column.size() == 2 && !is_flag(column));
    flags = flags || is_flag(column);
  }
  // Where each grouped column stands: the run after its own, and the
  // records left in its own.
  std::vector<std::pair<std::size_t, std::uint64_t>> runs(columns.size());
  width += flags;
  json records = json::array();
  // Element 0 is the column list, so rows start at 1.
  for (std::size_t at = 1; at + width <= table.size(); at += width) {
    json record = json::object();
    std::size_t value = at;
    const std::uint64_t bits = flags ? table[at + width - 1].get<std::uint64_t>() : 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const json& column = columns[c];
      if (column.is_string()) {
        record[column.get<std::string>()] = table[value++];
        continue;
      }
      const std::string key = column[0].get<std::string>();
      if (is_flag(column)) {
        // With bits 5, the flags numbered 0 and 2 are true and flag 1 is false.
        record[key] = (bits >> column[1].get<unsigned>() & 1) != 0;
        continue;
      }
      if (column.size() == 2) {
        // The source is read from the record being built, so its column must come earlier. A
        // source of 100 and a row value of -3 give 97, stored unsigned as json::parse stores
        // numbers that are not negative.
        const std::int64_t sum = table[value++].get<std::int64_t>() +
                                 record[column[1].get<std::string>()].get<std::int64_t>();
        record[key] = sum < 0 ? json(sum) : json(static_cast<std::uint64_t>(sum));
        continue;
      }
      std::string prefix;
      if (column.size() == 4) {
        // `next` is already past the current run, hence next - 1 below, and the loop skips runs of
        // no records. Counts [2,0,1] give the first two records text 0 and the third text 2.
        auto& [next, left] = runs[c];
        while (left == 0) left = column[3].at(next++).get<std::uint64_t>();
        prefix = column[1].at(next - 1).get<std::string>();
        --left;
      } else {
        prefix = column[1].get<std::string>();
      }
      record[key] = prefix + record[column[2].get<std::string>()].get<std::string>();
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Writes `text` escaped, without quotes; answers false, with nothing
// written, when it is not well-formed UTF-8.
bool escape_into(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  const std::size_t start = out.size();
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\' && byte < 0x80) {
      ++i;
      continue;
    }
    if (byte >= 0x80) {
      const std::size_t length = utf8_sequence(text, i);
      if (length == 0) {
        // Takes back what was already copied, so the caller can write the repaired form from the
        // same place.
        out.resize(start);
        return false;
      }
      i += length;
      continue;
    }
    // Bytes that need no escape are copied in whole runs, just before the next escaped byte or at
    // the end.
    out.append(text.data() + run, i - run);
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += "\\u00";
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    run = ++i;
  }
  out.append(text.data() + run, text.size() - run);
  return true;
}

// Bad UTF-8 is repaired by the writer whose text this must match.
std::string repaired(std::string_view text) {
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  if (!escape_into(out, text)) {
    // repaired() brings both of its quotes, so the opening one written above has to go.
    out.pop_back();
    out += repaired(text);
    return;
  }
  out += '"';
}

void append_json_chars(std::string& out, std::string_view text) {
  if (escape_into(out, text)) return;
  const std::string whole = repaired(text);
  // Leaves out the first and last characters, the quotes that dump() put around the text.
  out.append(whole, 1, whole.size() - 2);
}

void append_json_number(std::string& out, std::uint64_t number) {
  // The largest 64-bit number, 18446744073709551615, has 20 digits, so to_chars always has room.
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

// Subtracts the smaller from the larger, as an unsigned difference below zero would wrap: 3 and 5
// give -2.
void append_json_difference(std::string& out, std::uint64_t number, std::uint64_t base) {
  if (number >= base) return append_json_number(out, number - base);
  out += '-';
  append_json_number(out, base - number);
}

TableWriter::TableWriter(std::string& out) : out_(&out), start_(out.size()) { out += "[["; }

// Text longer than the opening "[[" means that a column came before. The comparison is strict, so
// a repeated key aborts as well as one out of order.
void TableWriter::key(std::string_view key) {
  // The page rebuilds each record with its keys in this order; the
  // records it stands for are written with their keys in byte order.
  if (out_->size() > start_ + 2 && !(previous_ < key)) {
    std::fputs("fatal: table keys out of byte order\n", stderr);
    std::abort();
  }
  if (out_->size() > start_ + 2) *out_ += ',';
  previous_ = key;
}

void TableWriter::column(std::string_view name) {
  key(name);
  append_json_string(*out_, name);
}

void TableWriter::derived_column(std::string_view name, std::string_view prefix,
                                 std::string_view source) {
  key(name);
  *out_ += '[';
  append_json_string(*out_, name);
  *out_ += ",\"";
  *out_ += prefix;
  *out_ += "\",";
  append_json_string(*out_, source);
  *out_ += ']';
}

// Writes [name,[texts],source,[counts]], whose four elements are how records_of_table() knows it.
// The texts go in as they are, since escaping them again would change them.
void TableWriter::grouped_column(std::string_view name, const std::vector<std::string>& prefixes,
                                 const std::vector<std::size_t>& counts, std::string_view source) {
  key(name);
  *out_ += '[';
  append_json_string(*out_, name);
  *out_ += ",[";
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    *out_ += i ? ",\"" : "\"";
    *out_ += prefixes[i];
    *out_ += '"';
  }
  *out_ += "],";
  append_json_string(*out_, source);
  *out_ += ",[";
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (i) *out_ += ',';
    append_json_number(*out_, counts[i]);
  }
  *out_ += "]]";
}

// The string in second place tells this from a flag column, which has a number there.
void TableWriter::offset_column(std::string_view name, std::string_view source) {
  key(name);
  *out_ += '[';
  append_json_string(*out_, name);
  *out_ += ',';
  append_json_string(*out_, source);
  *out_ += ']';
}

void TableWriter::flag_column(std::string_view name) {
  // Bits 0 to 30 are the ones used, so a row's flag number stays below 2^31.
  if (flags_ == 31) {
    std::fputs("fatal: more than 31 flag columns in a table\n", stderr);
    std::abort();
  }
  key(name);
  *out_ += '[';
  append_json_string(*out_, name);
  *out_ += ',';
  append_json_number(*out_, flags_++);
  *out_ += ']';
}

// Without records the columns already written are removed. The caller must then leave this path
// out of the answer's tables, as there is no column list to read at it.
bool TableWriter::finish(std::size_t records) {
  if (records == 0) {
    out_->resize(start_);
    *out_ += "[]";
    return false;
  }
  // The column list is still open when no row wrote a value through separator(), as with derived
  // columns alone.
  if (!columns_ended_) *out_ += ']';
  *out_ += ']';
  return true;
}

json prebuilt_answer(std::string text, const std::vector<TablePath>& tables) {
  std::string paths = table_paths_text(tables);
  json::binary_t::container_type bytes;
  bytes.reserve(paths.size() + 1 + text.size());
  bytes.insert(bytes.end(), paths.begin(), paths.end());
  bytes.push_back('\n');
  bytes.insert(bytes.end(), text.begin(), text.end());
  return json::binary(std::move(bytes), prebuilt_subtype);
}

AnswerText answer_text(const json& value, std::string_view before) {
  AnswerText out;
  // The paths count from `value`, so they do not change with what `before` holds.
  out.text = before;
  Writer(out).write(value, true);
  return out;
}

std::string table_paths_text(const std::vector<TablePath>& tables) {
  json paths = json::array();
  for (const TablePath& path : tables) paths.push_back(path);
  return paths.dump(-1, ' ', false, json::error_handler_t::replace);
}

json plain_json(const json& value) {
  const AnswerText wire = answer_text(value);
  json plain = json::parse(wire.text);
  for (const TablePath& path : wire.tables)
    if (json* table = at_path(plain, path)) *table = records_of_table(*table);
  return plain;
}

}  // namespace fw
