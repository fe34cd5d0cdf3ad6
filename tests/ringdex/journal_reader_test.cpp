// Reading the journal back from real files in a temporary folder: every
// year's file, newest call first; the header rows, blank lines and the
// spreadsheet-safe forms; a row cut short; files that are no journal's;
// a file that cannot be read.

#include "ringdex/journal_reader.h"

#include "platform/data_file.h"
#include "ringdex/journal_writer.h"
#include "history_test_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using calllog::JournalCall;
using testing_support::Sjis;
using testing_support::WriteBytes;

const std::string kHeader = Sjis("日付,時刻,電話番号,名前,地域\r\n");

std::vector<std::string> Numbers(const std::vector<JournalCall>& calls) {
  std::vector<std::string> numbers;
  for (const JournalCall& call : calls) numbers.push_back(call.number);
  return numbers;
}

class JournalReaderTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
};

// What the writer writes, the reader reads: the calls of two years, written
// across the new year, come back newest first with every field as it was.
TEST_F(JournalReaderTest, ReadsBackWhatTheWriterWroteAcrossTheNewYear) {
  calllog::JournalWriter writer(dir_.path());
  const std::vector<std::pair<std::tm, JournalCall>> calls = {
      {history_test::LocalTime(2025, 12, 31, 23, 59, 58),
       {"2025/12/31", "23:59:58", "090-1234-5678", Sjis("山田商店"), ""}},
      {history_test::LocalTime(2025, 12, 31, 23, 59, 59),
       {"2025/12/31", "23:59:59", "0312345678", Sjis("\"本社\",営業"), ""}},
      {history_test::LocalTime(2026, 1, 1, 0, 0, 1),
       {"2026/01/01", "00:00:01", "06-2222-3333", "", Sjis("北町 中央局")}},
  };
  for (const auto& [time, call] : calls) writer.Add(time, call);
  writer.WritePending();
  ASSERT_TRUE(fs::exists(dir_ / "calls-2025.csv"));
  ASSERT_TRUE(fs::exists(dir_ / "calls-2026.csv"));

  const calllog::JournalRead read = calllog::ReadJournal(dir_.path());
  EXPECT_EQ(read.calls, (std::vector<JournalCall>{calls[2].second, calls[1].second, calls[0].second}));
  EXPECT_TRUE(read.unreadable.empty());
}

TEST_F(JournalReaderTest, LeavesOutHeadersAndBlankLinesAndKeepsARowCutShort) {
  WriteBytes(dir_ / "calls-2025.csv", kHeader + "2025/01/01,10:00:00,03-1111-1111,,\r\n\r\n" + kHeader +
                                          "2025/01/01,11:00:00,03-2222-2222,,\r\n2025/01/01,12:0");
  const calllog::JournalRead read = calllog::ReadJournal(dir_.path());
  ASSERT_EQ(read.calls.size(), 3u);
  EXPECT_EQ(read.calls[0], (JournalCall{"2025/01/01", "12:0", "", "", ""}));
  EXPECT_EQ(Numbers(read.calls), (std::vector<std::string>{"", "03-2222-2222", "03-1111-1111"}));
}

// The office may keep other files in the folder, and copies of a year.
TEST_F(JournalReaderTest, ReadsEveryCallsFileAndNothingElse) {
  WriteBytes(dir_ / "calls-2024.csv", kHeader + "2024/05/01,09:00:00,03-0000-2024,,\r\n");
  WriteBytes(dir_ / "CALLS-2023.CSV", kHeader + "2023/05/01,09:00:00,03-0000-2023,,\r\n");
  WriteBytes(dir_ / "calls-extra.csv", kHeader + "2022/05/01,09:00:00,03-0000-2022,,\r\n");
  WriteBytes(dir_ / "history.txt", "2025/05/01 09:00:00 03-9999-9999\r\n");
  WriteBytes(dir_ / "calls-2021.csv.bak", kHeader + "2021/05/01,09:00:00,03-0000-2021,,\r\n");
  WriteBytes(dir_ / "old-calls-2020.csv", kHeader + "2020/05/01,09:00:00,03-0000-2020,,\r\n");
  fs::create_directory(dir_ / "calls-archive.csv");

  const calllog::JournalRead read = calllog::ReadJournal(dir_.path());
  EXPECT_EQ(Numbers(read.calls), (std::vector<std::string>{"03-0000-2024", "03-0000-2023", "03-0000-2022"}));
  EXPECT_TRUE(read.unreadable.empty());
}

// A clock set back, or rows pasted in by hand: the newest still on top,
// rows of the same second in the order they were written, reversed.
TEST_F(JournalReaderTest, SortsRowsOutOfOrderByTheirDateAndTime) {
  WriteBytes(dir_ / "calls-2025.csv", kHeader +
                                          "2025/03/01,10:00:00,a,,\r\n2025/02/01,10:00:00,b,,\r\n"
                                          "2025/03/01,10:00:00,c,,\r\n2025/03/02,09:00:00,d,,\r\n");
  EXPECT_EQ(Numbers(calllog::ReadJournal(dir_.path()).calls), (std::vector<std::string>{"d", "c", "a", "b"}));
}

TEST_F(JournalReaderTest, NamesAFileThatCannotBeReadAndReadsTheOthers) {
  WriteBytes(dir_ / "calls-2025.csv", kHeader + "2025/01/01,10:00:00,03-1111-1111,,\r\n");
  fs::create_directory(dir_ / "calls-2024.csv");  // no file: not named
  const fs::path cannot = dir_ / "calls-2023.csv";
  WriteBytes(cannot, kHeader);
  fs::resize_file(cannot, data_file::kMaxBytes + 1);  // larger than any journal, and sparse
  const calllog::JournalRead read = calllog::ReadJournal(dir_.path());
  EXPECT_EQ(Numbers(read.calls), (std::vector<std::string>{"03-1111-1111"}));
  EXPECT_EQ(read.unreadable, (std::vector<std::string>{"calls-2023.csv"}));
}

TEST_F(JournalReaderTest, MissingFolderHoldsNoCalls) {
  const calllog::JournalRead read = calllog::ReadJournal(dir_ / "gone");
  EXPECT_TRUE(read.calls.empty());
  EXPECT_TRUE(read.unreadable.empty());
}

}  // namespace
