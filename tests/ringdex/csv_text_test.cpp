// Comma-separated values: fields written as RFC 4180 quotes them and read
// back the same, CP932 bytes untouched; records as files edited by hand or
// saved by a spreadsheet hold them.

#include "ringdex/csv_text.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Sjis;
using Records = std::vector<std::vector<std::string>>;

// One vector is handed to every Next call and copied after each. The expected records therefore
// also require Next to replace the previous record's fields rather than add to them.
Records ReadAll(std::string_view text) {
  calllog::CsvReader reader(text);
  Records records;
  for (std::vector<std::string> fields; reader.Next(fields);) records.push_back(fields);
  return records;
}

// `field` is the plain value and `written` the exact bytes expected in the row, with quotes where
// they are needed.
struct FieldCase {
  const char* name;
  std::string field;
  std::string written;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class CsvField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvField, IsQuotedOnlyWhereItMustAndReadsBackTheSame) {
  const FieldCase& c = GetParam();
  std::string row;
  calllog::AppendCsvField(row, c.field);
  EXPECT_EQ(row, c.written);
  // A second field and a line end follow, so a wrongly quoted field would swallow ",next" or split
  // the record when read back.
  row += ",next\r\n";
  EXPECT_EQ(ReadAll(row), (Records{{c.field, "next"}}));
}

// In the Quotes case each quote inside is doubled and the whole is wrapped in a pair, so the row
// starts with three quotes: one opening and two for the first 本社 quote. Blanks at the ends and an
// empty field need no quotes.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvField,
    ::testing::Values(FieldCase{"Plain", "090-1234-5678", "090-1234-5678"}, FieldCase{"Empty", "", ""},
                      FieldCase{"Japanese", Sjis("山田商店"), Sjis("山田商店")},
                      // 表 is 0x95 0x5C: a backslash as its second byte is no escape.
                      FieldCase{"TrailByteIsABackslash", Sjis("表示"), Sjis("表示")},
                      FieldCase{"Comma", Sjis("山田, 鈴木"), Sjis("\"山田, 鈴木\"")},
                      FieldCase{"Quotes", Sjis("\"本社\"営業部"), Sjis("\"\"\"本社\"\"営業部\"")},
                      FieldCase{"CommaAndQuote", "a\",b", "\"a\"\",b\""},
                      FieldCase{"LineFeed", "a\nb", "\"a\nb\""}, FieldCase{"CrLf", "a\r\nb", "\"a\r\nb\""},
                      FieldCase{"SpacesStay", " a ", " a "}),
    [](const auto& info) { return std::string(info.param.name); });

// `records` holds one inner list for each record, so a text without records is an empty outer
// list.
struct RecordsCase {
  const char* name;
  std::string text;
  Records records;
};

void PrintTo(const RecordsCase& c, std::ostream* os) { *os << c.name; }

class CsvRecords : public ::testing::TestWithParam<RecordsCase> {};

TEST_P(CsvRecords, AreReadAsSpreadsheetsReadThem) { EXPECT_EQ(ReadAll(GetParam().text), GetParam().records); }

// Two commas alone make three empty fields, while a line with nothing on it makes no record. A
// quote opens a quoted field only at the field's start: a"b keeps its quote, but "a"b loses the
// pair and reads as ab. If the closing quote is missing, the field runs to the end of the text,
// comma included, as in b,c.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvRecords,
    ::testing::Values(RecordsCase{"Empty", "", {}},
                      RecordsCase{"CrLfRecords", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
                      RecordsCase{"LastRecordWithoutItsLineEnd", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
                      RecordsCase{"LineFeedsAlone", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
                      RecordsCase{"LoneCarriageReturn", "a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
                      RecordsCase{"BlankLinesAreNoRecords", "\r\na\r\n\r\n\nb\r\n", {{"a"}, {"b"}}},
                      RecordsCase{"EmptyFields", ",,\r\n", {{"", "", ""}}},
                      RecordsCase{"QuotedLineBreakStaysInTheField", "\"a\r\nb\",c\r\n", {{"a\r\nb", "c"}}},
                      RecordsCase{"TextAfterTheClosingQuote", "\"a\"b,c\r\n", {{"ab", "c"}}},
                      RecordsCase{"QuoteInsideAnUnquotedField", "a\"b,c\r\n", {{"a\"b", "c"}}},
                      RecordsCase{"QuoteOpenAtTheEnd", "a,\"b,c", {{"a", "b,c"}}},
                      RecordsCase{"QuoteClosedByTheRepair", "a,\"b\"\r\nc\r\n", {{"a", "b"}, {"c"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
