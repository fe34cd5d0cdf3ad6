// Every Japanese text of the programs lies in a texts table (texts.txt in
// its folder), which the build makes into a header of CP932 constants. Here
// every row of every table is read again, and its compiled constant held
// against the row's text in CP932 twice: by the CP932 table of
// tests/platform/data/cp932_table.txt alone, apart from the codec the build
// used, and by this platform's codec, the one the programs convert with (the
// system's code page 932 on Windows). The record of the texts' bytes
// (data/texts_bytes.txt) keeps every text it names to those bytes. A table
// in the sources that the build leaves out, and a texts header written by
// hand beside the tables, fail.

#include "support/cp932_table.h"
#include "support/temp_dir.h"
#include "texts_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace texts_tables {
void PrintTo(const TextsTable& table, std::ostream* os) { *os << table.path; }
}  // namespace texts_tables

namespace {

namespace fs = std::filesystem;
using testing_support::HexOf;
using texts_tables::TextsTable;

struct Row {
  int line;
  std::string name;
  std::string text;
};

// The rows of a table: each line that is neither blank nor a comment is a
// name, then spaces or tabs, then the text.
std::vector<Row> RowsOf(const fs::path& table) {
  std::string contents = testing_support::ReadBytes(table);
  if (contents.starts_with("\xEF\xBB\xBF")) contents.erase(0, 3);
  std::istringstream in(contents);
  std::vector<Row> rows;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.ends_with('\r')) line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line.starts_with('#')) continue;
    const std::size_t name_end = line.find_first_of(" \t");
    const std::size_t text_begin = line.find_first_not_of(" \t", name_end);
    rows.push_back({number, line.substr(0, name_end), text_begin == std::string::npos ? "" : line.substr(text_begin)});
  }
  return rows;
}

const testing_support::Cp932Table& TheCp932Table() {
  static const testing_support::Cp932Table table = testing_support::ReadCp932Table(CP932_TABLE_FILE);
  return table;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

class Texts : public ::testing::TestWithParam<TextsTable> {};

TEST_P(Texts, EveryRowIsCompiledToTheCp932FormOfItsText) {
  const TextsTable& table = GetParam();
  const std::vector<Row> rows = RowsOf(fs::path(RINGDEX_SOURCE_DIR) / table.path);
  ASSERT_FALSE(rows.empty()) << "no rows read from the table";
  const std::map<std::string_view, std::string_view> compiled(table.texts.begin(), table.texts.end());
  EXPECT_EQ(compiled.size(), rows.size()) << "the header and the table hold different numbers of texts";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(table.path) + ":" + std::to_string(row.line) + ": " + row.name);
    const auto constant = compiled.find(row.name);
    ASSERT_NE(constant, compiled.end()) << "a row of the table is not in the header";
    const std::optional<std::string> by_table = testing_support::EncodeByTable(TheCp932Table(), row.text);
    ASSERT_TRUE(by_table) << "the text has no CP932 form by the table";
    EXPECT_EQ(HexOf(constant->second), HexOf(*by_table));
    EXPECT_EQ(constant->second, testing_support::Sjis(row.text));
    if (IsAscii(row.text)) {
      EXPECT_EQ(constant->second, row.text) << "an ASCII text stays ASCII";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, Texts, ::testing::ValuesIn(texts_tables::kTextsTables),
                         [](const ::testing::TestParamInfo<TextsTable>& info) {
                           std::string name(info.param.path);
                           const auto not_a_letter = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); };
                           std::replace_if(name.begin(), name.end(), not_a_letter, '_');
                           return name;
                         });

// A table the build does not make into a header would go unchecked, and a
// texts header written beside the tables could be the one compiled.
TEST(TextsTables, EveryTableOfTheSourcesIsMadeIntoItsHeader) {
  const fs::path root(RINGDEX_SOURCE_DIR);
  std::vector<std::string> tables;
  std::vector<std::string> headers;
  for (const char* folder : {"common", "platform", "ringdex", "ringcfg"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string path = entry.path().lexically_relative(root).generic_string();
      if (entry.path().filename() == "texts.txt") tables.push_back(path);
      if (entry.path().filename() == "texts.h") headers.push_back(path);
    }
  }
  std::vector<std::string> made;
  for (const TextsTable& table : texts_tables::kTextsTables) {
    if (!table.path.starts_with("tests/")) made.emplace_back(table.path);
  }
  std::sort(tables.begin(), tables.end());
  std::sort(made.begin(), made.end());
  EXPECT_FALSE(tables.empty());
  EXPECT_EQ(tables, made);
  EXPECT_TRUE(headers.empty()) << "a texts header in the sources, " << headers.front()
                               << ": move its texts into the table beside it, one row each";
}

// The record of the texts' bytes (data/texts_bytes.txt): every text it names
// still exists and has exactly its bytes.
TEST(TextsBytes, EveryRecordedTextKeepsItsBytes) {
  std::map<std::string, std::string_view> compiled;
  for (const TextsTable& table : texts_tables::kTextsTables) {
    for (const auto& [name, text] : table.texts) compiled[std::string(table.space) + "::" + std::string(name)] = text;
  }
  std::istringstream record(testing_support::ReadBytes(TEXTS_BYTES_FILE));
  int rows = 0;
  for (std::string line; std::getline(record, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hex;
    fields >> name >> hex;
    SCOPED_TRACE(name);
    ++rows;
    auto text = compiled.find(name);
    ASSERT_NE(text, compiled.end()) << "a recorded text is gone";
    EXPECT_EQ(HexOf(text->second), hex);
  }
  EXPECT_GT(rows, 0) << "nothing read from " << TEXTS_BYTES_FILE;
}

}  // namespace
