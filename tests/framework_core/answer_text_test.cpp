/*
 * Holds the compact way of writing JSON answers to what the JSON library itself would write.
 * Strings must match the library's dump byte for byte. Long arrays of like records travel as
 * tables: one array that opens with a header row and then runs on cell after cell. Some tables
 * come from answer_text, others are built by hand with TableWriter, which needs its columns first,
 * then a separator before each cell, and finish with the row count at the end. A finished text
 * goes to prebuilt_answer with the paths of its tables, and plain_json turns it back into ordinary
 * records to compare.
 */
#include "framework/core/answer_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using fw::answer_text;
using fw::plain_json;
using nlohmann::json;

std::string dumped(const std::string& text) {
  // With the replace handler the library writes U+FFFD for invalid UTF-8 instead of throwing, so
  // broken byte sequences have an expected text too.
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Gives the escaped text without its quotes. The leading "x" shows that append_json_chars appends:
// if it cleared the buffer first, substr would cut off a character of the text itself.
std::string written_inside(const std::string& text) {
  std::string out = "x";
  fw::append_json_chars(out, text);
  return out.substr(1);
}

std::string written(const std::string& text) {
  std::string out = "x";  // text before the string stays as it was
  fw::append_json_string(out, text);
  return out.substr(1);
}

TEST(AnswerText, strings_are_written_byte_for_byte_as_the_json_library_dumps_them) {
  std::vector<std::string> cases;
  // Between two ASCII letters each byte from 0x80 up is a stray or cut-off UTF-8 sequence. Byte 0
  // survives because the middle string is built from a count, not from a C string.
  for (int byte = 0; byte < 256; ++byte) cases.push_back("a" + std::string(1, char(byte)) + "z");
  // Among these are the edges of valid UTF-8: overlong forms (C0 80, E0 9F BF), the first
  // surrogate (ED A0 80) beside the last code point before it (ED 9F BF), and U+10FFFF (F4 8F BF
  // BF) beside the first value past it. Others break off in the middle of a sequence.
  for (const char* text : {"",
                           "plain",
                           "quote\" back\\ slash/",
                           "\xC3\xA9\xE2\x80\xA8\xF0\x9F\x98\x80",
                           "\xC0\x80",
                           "\xC1\xBF",
                           "\xE0\x80\x80",
                           "\xE0\x9F\xBF",
                           "\xED\xA0\x80",
                           "\xED\x9F\xBF",
                           "\xF0\x8F\xBF\xBF",
                           "\xF4\x8F\xBF\xBF",
                           "\xF4\x90\x80\x80",
                           "\xF5\x80\x80\x80",
                           "\xC3",
                           "ok\xE2\x82",
                           "\xE2\x82 after",
                           "\xF0\x9F\x98",
                           "\x80\x80",
                           "mixed \x01\x1F\x7F\xC3\xA9"})
    cases.emplace_back(text);
  for (const std::string& text : cases) {
    EXPECT_EQ(written(text), dumped(text)) << dumped(text);
    // The first and last characters of a dump are the quotes. For the empty text the dump has size
    // 2, so the expected inside is empty.
    EXPECT_EQ(written_inside(text), dumped(text).substr(1, dumped(text).size() - 2));
  }
}

// All records share four keys, while the type under "x" changes: an array when i is a multiple of
// 3, otherwise null. Sameness of keys is thus tested apart from sameness of value types.
json records(std::size_t count) {
  json array = json::array();
  for (std::size_t i = 0; i < count; ++i)
    array.push_back({{"b", i % 2 == 0},
                     {"n", i},
                     {"s", "name " + std::to_string(i)},
                     {"x", i % 3 ? json(nullptr) : json({1.5, "two"})}});
  return array;
}

TEST(AnswerText, arrays_of_many_records_with_one_set_of_keys_travel_as_tables) {
  // The two arrays differ only in length, and only the one with 20 records is expected as a table;
  // 15 stay a plain array.
  const json value = {{"entries", records(20)}, {"few", records(15)}, {"other", 3}};
  const fw::AnswerText wire = answer_text(value);
  const std::vector<fw::TablePath> entries{{"entries"}};
  ASSERT_EQ(wire.tables, entries);
  // rfind from position 0 can match only at the start, so a result of 0 means "begins with". The
  // header lists the keys once, and the cells of record 0 follow without brackets of their own.
  EXPECT_EQ(wire.text.rfind(
                "{\"entries\":[[\"b\",\"n\",\"s\",\"x\"],true,0,\"name 0\",[1.5,\"two\"],", 0),
            0u);
  EXPECT_EQ(plain_json(value), value);
  // The library compares 1 and 1.0 as equal, so the dumps are compared as well to catch a number
  // that changed its kind.
  EXPECT_EQ(plain_json(value).dump(), value.dump());
  // The second argument is put in front of the text. The paths stay the same because they start
  // from the value, not from the text around it.
  const fw::AnswerText enveloped = answer_text(value, "{\"ok\":");
  EXPECT_EQ(enveloped.text, "{\"ok\":" + wire.text);
  EXPECT_EQ(enveloped.tables, entries);
}

TEST(AnswerText, anything_else_goes_as_it_is) {
  json mixed_keys = records(20);
  // One extra key in one of 20 records is enough to keep the whole array plain.
  mixed_keys[7]["extra"] = 1;
  // These records do share their single key, yet must go plain. In JavaScript, assigning to
  // `__proto__` on an ordinary object sets its prototype instead of adding a property.
  json proto = json::array();
  for (int i = 0; i < 20; ++i) proto.push_back({{"__proto__", i}});
  json not_records = json::array();
  for (int i = 0; i < 20; ++i) not_records.push_back(i % 2 ? json(i) : json({{"a", i}}));
  // Equal but empty key sets would give a table without columns, so these stay plain too.
  json empty_objects = json::array();
  for (int i = 0; i < 20; ++i) empty_objects.push_back(json::object());
  for (const json& value :
       {mixed_keys, proto, not_records, empty_objects, json("text"), json(nullptr), json(-1.25)}) {
    const fw::AnswerText wire = answer_text(value);
    EXPECT_TRUE(wire.tables.empty());
    EXPECT_EQ(wire.text, value.dump(-1, ' ', false, json::error_handler_t::replace));
  }
}

TEST(AnswerText, flag_columns_come_back_as_the_booleans_of_the_bits_that_end_each_row) {
  std::string text;
  fw::TableWriter table(text);
  table.column("a");
  table.flag_column("b");
  // A derived column has no cell in the rows: its value is the given text followed by the row's
  // value in the source column, so "row 0" gives "at row 0".
  table.derived_column("c", "at ", "a");
  table.flag_column("d");
  json expected = json::array();
  // Four columns need just two cells per row: the text for "a" and one number holding both flags,
  // with "b" in bit 0 and "d" in bit 1. Row 2 is written as "row 2",2 and comes back with b false
  // and d true.
  for (unsigned bits = 0; bits < 4; ++bits) {
    const std::string a = "row " + std::to_string(bits);
    table.separator();
    fw::append_json_string(text, a);
    table.separator();
    fw::append_json_number(text, bits);
    expected.push_back(
        {{"a", a}, {"b", (bits & 1) != 0}, {"c", "at " + a}, {"d", (bits & 2) != 0}});
  }
  ASSERT_TRUE(table.finish(4));
  EXPECT_EQ(text.rfind("[[\"a\",[\"b\",0],[\"c\",\"at \",\"a\"],[\"d\",1]],\"row 0\",0,", 0), 0u);
  // An empty TablePath names the root, meaning that the whole answer is the table.
  const json plain = plain_json(fw::prebuilt_answer(text, {fw::TablePath{}}));
  EXPECT_EQ(plain.dump(), expected.dump());
}

// Each case: the runs, each its text (as it is, before escaping) and how
// many records it holds.
using Runs = std::vector<std::pair<std::string, std::size_t>>;

TEST(AnswerText, a_grouped_column_comes_back_as_each_runs_text_followed_by_the_source) {
  // The runs cover the rows in order, and a run of 0 records takes none: in the fourth case "" has
  // row 0, "/" has rows 1 and 2, and "/after/" has row 3.
  const std::vector<Runs> cases{
      {{"/one/", 3}},
      {{"/a/", 1}, {"/b \"q\"/", 2}, {"/c\\d/", 1}, {"/tab\there/\n/", 3}, {"/\x01\x1f/", 1}},
      {{"/Émile/ΟΔΟΣ/", 2}, {"/emoji 😀/", 1}, {"/\xe2\x80\xa8sep/", 2}},
      {{"", 1}, {"/", 2}, {"/empty run/", 0}, {"/after/", 1}},
      {},
  };
  const std::vector<std::string> names{"a", "ς.md", "پرونده", "😀", "", "x\"y"};
  for (const Runs& runs : cases) {
    std::vector<std::string> escaped;
    std::vector<std::size_t> counts;
    for (const auto& [prefix, count] : runs) {
      // grouped_column writes its texts as they are given, so they have to be escaped beforehand.
      escaped.push_back(written_inside(prefix));
      counts.push_back(count);
    }
    std::string text;
    fw::TableWriter table(text);
    table.column("name");
    table.grouped_column("path", escaped, counts, "name");
    table.column("size");
    json expected = json::array();
    std::size_t row = 0;
    for (const auto& [prefix, count] : runs) {
      for (std::size_t i = 0; i < count; ++i, ++row) {
        // The row number runs on across the runs, so names and prefixes meet in shifting pairs.
        // The second case has 8 rows for 6 names, so rows 6 and 7 take "a" and "ς.md" again.
        const std::string& name = names[row % names.size()];
        table.separator();
        fw::append_json_string(text, name);
        table.separator();
        fw::append_json_number(text, row);
        expected.push_back({{"name", name}, {"path", prefix + name}, {"size", row}});
      }
    }
    // Without records nothing is a table: the plain empty array.
    const bool as_table = table.finish(row);
    EXPECT_EQ(as_table, row > 0);
    std::vector<fw::TablePath> tables;
    if (as_table)
      tables.emplace_back();
    else
      EXPECT_EQ(text, "[]");
    const json plain = plain_json(fw::prebuilt_answer(text, tables));
    EXPECT_EQ(plain.dump(), expected.dump()) << text;
  }
  // The texts and the counts go once, in the column; the rows hold neither.
  std::string text;
  fw::TableWriter table(text);
  table.column("name");
  table.grouped_column("path", {"/one/", "/t\\\\wo/"}, {1, 2}, "name");
  for (const char* name : {"a", "b", "c"}) {
    table.separator();
    fw::append_json_string(text, name);
  }
  ASSERT_TRUE(table.finish(3));
  // The counts 1 and 2 give "a" to the first text and "b" and "c" to the second.
  EXPECT_EQ(text, R"([["name",["path",["/one/","/t\\wo/"],"name",[1,2]]],"a","b","c"])");
}

TEST(AnswerText, an_offset_column_comes_back_as_each_rows_number_added_to_its_source) {
  // Each case: the source's value, the column's value, and the row's number.
  const std::vector<std::tuple<std::uint64_t, std::uint64_t, std::string>> cases{
      {1767207000, 1767207000, "0"},         {1767207000, 1767300000, "93000"},
      {1767207000, 1700000000, "-67207000"}, {0, 922337203685, "922337203685"},
      {922337203685, 0, "-922337203685"},
  };
  std::string text;
  fw::TableWriter table(text);
  table.column("a");
  table.offset_column("b", "a");
  json expected = json::array();
  std::string rows;
  for (const auto& [a, b, written] : cases) {
    table.separator();
    fw::append_json_number(text, a);
    table.separator();
    // The operands are unsigned but the written difference carries a sign: 1700000000 minus
    // 1767207000 is written as -67207000.
    fw::append_json_difference(text, b, a);
    rows += "," + std::to_string(a) + "," + written;
    expected.push_back({{"a", a}, {"b", b}});
  }
  ASSERT_TRUE(table.finish(cases.size()));
  EXPECT_EQ(text, R"([["a",["b","a"]])" + rows + "]");
  const json plain = plain_json(fw::prebuilt_answer(text, {fw::TablePath{}}));
  EXPECT_EQ(plain, expected);
  EXPECT_EQ(plain.dump(), expected.dump());
}

TEST(AnswerText, a_prebuilt_answer_is_spliced_in_with_its_tables_found_where_it_stands) {
  // The writer appends to a text already begun, so the caller writes the JSON around the table
  // itself.
  std::string text = "{\"entries\":";
  fw::TableWriter table(text);
  table.column("a");
  table.column("b");
  table.derived_column("c", "in \\\"dir\\\"/", "b");
  for (int i = 0; i < 3; ++i) {
    table.separator();
    fw::append_json_number(text, i);
    table.separator();
    fw::append_json_string(text, "é\"" + std::to_string(i));
  }
  ASSERT_TRUE(table.finish(3));
  text += ",\"none\":";
  // Without rows, finish returns false and leaves [] behind, so "none" must not be listed among
  // the table paths below.
  fw::TableWriter empty(text);
  empty.column("a");
  EXPECT_FALSE(empty.finish(0));
  text += '}';
  const json prebuilt = fw::prebuilt_answer(text, {{"entries"}});
  json entries = json::array();
  for (int i = 0; i < 3; ++i) {
    const std::string b = "é\"" + std::to_string(i);
    entries.push_back({{"a", i}, {"b", b}, {"c", "in \"dir\"/" + b}});
  }
  const json expected = {{"entries", entries}, {"none", json::array()}};
  EXPECT_EQ(plain_json(prebuilt), expected);
  // Inside another answer its tables keep their place; inside a table it goes plain.
  const json outer = {{"list", {1, prebuilt}}};
  // The table's own path, "entries", is extended by where the prebuilt answer stands: the key
  // "list", then index 1.
  const std::vector<fw::TablePath> inside{{"list", 1, "entries"}};
  EXPECT_EQ(answer_text(outer).tables, inside);
  EXPECT_EQ(plain_json(outer), json({{"list", {1, expected}}}));
  json many = json::array();
  for (int i = 0; i < 20; ++i) many.push_back({{"p", prebuilt}});
  // One empty path: the outer array of 20 has itself become the table, and no table within its
  // cells is listed.
  const std::vector<fw::TablePath> at_the_root(1);
  EXPECT_EQ(answer_text(many).tables, at_the_root);
  EXPECT_EQ(plain_json(many)[19]["p"], expected);
}

}  // namespace
