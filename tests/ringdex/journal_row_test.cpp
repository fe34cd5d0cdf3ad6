// A call's journal row, byte for byte, from the datagram's text through the
// real caller identification (a phone book and an area-code file in a
// temporary current folder): the named call, the unknown one with its area
// note, the withheld one, a name with commas and quotes; fields a
// spreadsheet would turn into numbers or formulas; and every row read back.

#include "ringdex/journal_row.h"

#include "history_test_support.h"
#include "ringdex/call_record.h"
#include "ringdex/caller_id.h"
#include "ringdex/csv_text.h"
#include "ringdex/texts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Sjis;

const std::string kPhrase = "Detect call at bri1 from ";

std::tm CallTime() { return history_test::LocalTime(2025, 3, 4, 9, 5, 7); }

class JournalRowTest : public ::testing::Test {
 protected:
  JournalRowTest() {
    testing_support::WriteBytes(dir_ / "teldic.txt",
                                Sjis("09012345678,山田商店\r\n0311112222,\"本社\"営業部,東京\r\n"
                                     "0312345678,=1+2\r\n0622224444,　\r\n"));
    testing_support::WriteBytes(
        dir_ / "shigai.txt",
        Sjis("中央,06,062222,北町\r\n丸の内,03,031111,千代田\r\n丸の内,03,031234,千代田\r\n"));
    identification_.look_up_name = [](std::string_view number) { return calllog::LookUpName(number); };
    identification_.format_number = [this](std::string_view number) {
      return calllog::FormatNumber(number, note_);
    };
    identification_.area_note = [this] { return note_; };
  }

  // The row of the call from `number`, as the journal writes it.
  std::string RowOf(std::string_view number) {
    const auto lines = calllog::BuildCallLines(kPhrase + std::string(number), "Detect call at bri1 from",
                                               CallTime(), identification_);
    if (!lines) return "no call";
    return calllog::JournalRow(calllog::JournalCallOf(CallTime(), *lines));
  }

  testing_support::TempDir dir_;
  testing_support::CurrentDirGuard cwd_{dir_.path()};
  std::string note_;
  calllog::CallerIdentification identification_;
};

struct RowCase {
  const char* name;
  std::string number;                  // in the datagram
  std::string row;                     // CP932, with its CR LF
  std::vector<std::string> read_back;  // the fields a CSV reader gets
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class JournalRows : public JournalRowTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(JournalRows, HoldTheCallAsTheListShowedItAndReadBack) {
  const RowCase& c = GetParam();
  const std::string row = RowOf(c.number);
  EXPECT_EQ(row, c.row);
  calllog::CsvReader reader(row);
  std::vector<std::string> fields;
  ASSERT_TRUE(reader.Next(fields));
  EXPECT_EQ(fields, c.read_back);
  EXPECT_FALSE(reader.Next(fields)) << "one record";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, JournalRows,
    ::testing::Values(RowCase{"NamedCall",
                              "09012345678/5",
                              Sjis("2025/03/04,09:05:07,090-1234-5678,山田商店,\r\n"),
                              {"2025/03/04", "09:05:07", "090-1234-5678", Sjis("山田商店"), ""}},
                      RowCase{"UnknownCallWithItsAreaNote",
                              "0622223333",
                              Sjis("2025/03/04,09:05:07,06-2222-3333,,北町 中央局\r\n"),
                              {"2025/03/04", "09:05:07", "06-2222-3333", "", Sjis("北町 中央局")}},
                      RowCase{"WithheldCall",
                              "???",
                              Sjis("2025/03/04,09:05:07,非通知/表示圏外/公衆電話,,\r\n"),
                              {"2025/03/04", "09:05:07", std::string(texts::kWithheld), "", ""}},
                      RowCase{"NameWithACommaAndQuotes",
                              "0311112222",
                              Sjis("2025/03/04,09:05:07,03-1111-2222,\"\"\"本社\"\"営業部,東京\",\r\n"),
                              {"2025/03/04", "09:05:07", "03-1111-2222", Sjis("\"本社\"営業部,東京"), ""}},
                      // No rule hyphenates it: digits alone, which a spreadsheet would read
                      // as the number 12345678901.
                      RowCase{"UnhyphenatedNumber",
                              "012345678901",
                              "2025/03/04,09:05:07,\"=\"\"012345678901\"\"\",,\r\n",
                              {"2025/03/04", "09:05:07", "=\"012345678901\"", "", ""}},
                      RowCase{"NameAFormulaWouldBeTakenFor",
                              "0312345678",
                              "2025/03/04,09:05:07,03-1234-5678,\"=\"\"=1+2\"\"\",\r\n",
                              {"2025/03/04", "09:05:07", "03-1234-5678", "=\"=1+2\"", ""}},
                      RowCase{"NameOfAFullWidthSpace",
                              "0622224444",
                              Sjis("2025/03/04,09:05:07,06-2222-4444,　,\r\n"),
                              {"2025/03/04", "09:05:07", "06-2222-4444", Sjis("　"), ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JournalFile, HeaderRowNamesTheColumnsInCp932) {
  const std::string header = calllog::JournalHeaderRow();
  EXPECT_EQ(header, Sjis("日付,時刻,電話番号,名前,地域\r\n"));
  calllog::CsvReader reader(header);
  std::vector<std::string> fields;
  ASSERT_TRUE(reader.Next(fields));
  EXPECT_TRUE(calllog::IsJournalHeader(fields));
  fields[4] += "x";
  EXPECT_FALSE(calllog::IsJournalHeader(fields));
}

TEST(JournalFile, IsNamedByTheYearOfTheCall) {
  EXPECT_EQ(calllog::JournalFileName(2025), "calls-2025.csv");
  EXPECT_EQ(calllog::JournalFileName(987), "calls-0987.csv");
  std::tm new_year{};
  new_year.tm_year = 2026 - 1900;
  EXPECT_EQ(calllog::JournalYear(new_year), 2026);
}

// What a spreadsheet would change is wrapped as the formula that gives the
// same text, and unwrapped when read; everything else is left alone.
struct FormCase {
  std::string text;
  std::string form;
};

TEST(JournalField, SpreadsheetSafeFormGivesTheSameTextBack) {
  for (const FormCase& c :
       {FormCase{"0312345678", "=\"0312345678\""}, FormCase{"110", "=\"110\""},
        FormCase{"+81312345678", "=\"+81312345678\""}, FormCase{"-1", "=\"-1\""},
        FormCase{"@sum", "=\"@sum\""}, FormCase{"=\"a\"", "=\"=\"\"a\"\"\""},
        FormCase{"03-1234-5678", "03-1234-5678"}, FormCase{"", ""}, FormCase{"2025/03/04", "2025/03/04"},
        FormCase{Sjis("山田"), Sjis("山田")}, FormCase{"12a", "12a"}}) {
    EXPECT_EQ(calllog::JournalFieldForm(c.text), c.form) << c.text;
    EXPECT_EQ(calllog::JournalFieldText(c.form), c.text) << c.form;
  }
}

TEST(JournalField, RecordsOfAnyLengthBecomeCalls) {
  EXPECT_EQ(calllog::JournalCallFromFields({"2025/01/02", "03:04:05", "=\"0312345678\"", "a", "b", "extra"}),
            (calllog::JournalCall{"2025/01/02", "03:04:05", "0312345678", "a", "b"}));
  EXPECT_EQ(calllog::JournalCallFromFields({"2025/01/02", "03:0"}),
            (calllog::JournalCall{"2025/01/02", "03:0", "", "", ""}));
}

}  // namespace
