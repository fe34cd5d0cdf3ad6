// ringdex.exe's journal under Wine, as on the office's PCs: the rows of
// calls-<year>.csv byte for byte as on Linux; every one of 150 calls while
// the list keeps its newest hundred; a row on disk within a second that
// survives the process's termination; a file a spreadsheet holds open
// leaves the history written and takes the rows with a later call.

#include "wine_program.h"

#include "ringdex/texts.h"
#include "support/held_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

using testing_support::ReadBytes;
using testing_support::Sjis;
using namespace wine_e2e;

namespace {

// The journal's "yyyy/mm/dd,hh:nn:ss," of a second, as its rows open.
std::string RowStamp(std::time_t when) {
  std::string stamp = Stamp(when);  // "yyyy/mm/dd hh:nn:ss "
  stamp[10] = ',';
  stamp.back() = ',';
  return stamp;
}

bool IsStampedRow(std::string_view row, std::time_t from, std::time_t to, std::string_view rest) {
  for (std::time_t t = from; t <= to; ++t) {
    if (row == RowStamp(t) + std::string(rest)) return true;
  }
  return false;
}

class JournalUnderWine : public ::testing::Test {
 protected:
  void SetUp() override { folders_ = std::make_unique<LoggerFolders>(RingdexExe()); }

  // The journal file of the year of the history's newest line.
  std::filesystem::path Journal() const {
    const std::vector<std::string> history = FileLines(folders_->History());
    if (history.empty()) return {};
    return folders_->Work() / ("calls-" + history[0].substr(0, 4) + ".csv");
  }
  std::size_t JournalRows() const {
    const std::filesystem::path file = Journal();
    const std::vector<std::string> lines = file.empty() ? std::vector<std::string>() : FileLines(file);
    return lines.empty() ? 0 : lines.size() - 1;
  }

  std::unique_ptr<LoggerFolders> folders_;
};

TEST_F(JournalUnderWine, RowsAreTheCallsByteForByteAfterTheHeader) {
  auto logger = folders_->StartListening();
  const std::time_t first_sent = std::time(nullptr);
  folders_->SendCall("09012345678/5");
  ASSERT_TRUE(WaitUntil([&] { return JournalRows() == 1; }));
  folders_->SendCall("???");
  folders_->SendCall("0312345678");
  ASSERT_TRUE(WaitUntil([&] { return JournalRows() == 3; }));
  const std::time_t seen = std::time(nullptr);

  const std::string bytes = ReadBytes(Journal());
  EXPECT_TRUE(bytes.starts_with(Sjis("日付,時刻,電話番号,名前,地域\r\n")));
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  const std::vector<std::string> rows = FileLines(Journal());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(IsStampedRow(rows[1], first_sent, seen, Sjis("090-1234-5678,山田商店,"))) << rows[1];
  EXPECT_TRUE(IsStampedRow(rows[2], first_sent, seen, std::string(texts::kWithheld) + ",,")) << rows[2];
  EXPECT_TRUE(IsStampedRow(rows[3], first_sent, seen, "\"=\"\"0312345678\"\"\",,")) << rows[3];
  // The same clock reading as the list line.
  const std::vector<std::string> history = FileLines(folders_->History());
  EXPECT_EQ(history[0].substr(0, 19), rows[3].substr(0, 10) + " " + rows[3].substr(11, 8));
}

TEST_F(JournalUnderWine, HoldsEveryOneOf150CallsWhileTheListKeepsItsNewestHundred) {
  auto logger = folders_->StartListening();
  const auto number = [](int i) { return "0312" + std::to_string(100000 + i); };
  for (int i = 1; i <= 150; ++i) {
    folders_->SendCall(number(i));
    if (i % 10 == 0) Sleep(30);
  }
  ASSERT_TRUE(WaitUntil([&] { return JournalRows() == 150; })) << JournalRows();
  const std::vector<std::string> rows = FileLines(Journal());
  for (int i = 1; i <= 150; ++i) {
    EXPECT_TRUE(rows[static_cast<std::size_t>(i)].ends_with(",\"=\"\"" + number(i) + "\"\"\",,")) << rows[i];
  }
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<std::string> history = FileLines(folders_->History());
    return !history.empty() && history[0].ends_with(number(150));
  }));
  const std::vector<std::string> history = FileLines(folders_->History());
  EXPECT_EQ(history.size(), 101u);
  EXPECT_TRUE(history.back().ends_with(number(50)));
}

TEST_F(JournalUnderWine, RowWrittenWithinASecondSurvivesTheEndOfTheProcess) {
  {
    auto logger = folders_->StartListening();
    folders_->SendCall("09012345678");
    ASSERT_TRUE(WaitUntil([&] {
      const std::vector<std::string> history = FileLines(folders_->History());
      return !history.empty() && history[0].ends_with(Sjis("090-1234-5678"));
    }));
    EXPECT_TRUE(WaitUntil([&] { return JournalRows() == 1; }, 1s)) << "not within a second of the call";
    // ~Process terminates it, as the task manager or a crash ends it.
  }
  const std::filesystem::path journal = Journal();
  EXPECT_TRUE(ReadBytes(journal).ends_with(Sjis(",090-1234-5678,山田商店,\r\n")));

  auto logger = folders_->StartListening();
  folders_->SendCall("09087654321");
  ASSERT_TRUE(WaitUntil([&] { return JournalRows() == 2; }));
  const std::vector<std::string> rows = FileLines(journal);
  EXPECT_EQ(rows[0], Sjis("日付,時刻,電話番号,名前,地域")) << "one header";
  EXPECT_TRUE(rows[2].ends_with(",090-8765-4321,,")) << rows[2];
}

// Excel takes the file for itself while it shows it: the calls meanwhile
// are in the history, and in the journal once the spreadsheet closed it.
TEST_F(JournalUnderWine, FileASpreadsheetHoldsLeavesTheHistoryWrittenAndTakesTheRowsLater) {
  auto logger = folders_->StartListening();
  folders_->SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return JournalRows() == 1; }));
  const std::filesystem::path journal = Journal();
  const std::string before = ReadBytes(journal);
  std::optional<testing_support::HeldFile> spreadsheet(std::in_place, journal);

  folders_->SendCall("0322222222");
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<std::string> history = FileLines(folders_->History());
    return !history.empty() && history[0].ends_with("0322222222");
  }));
  Sleep(500);  // the journal's write after it, refused
  spreadsheet.reset();
  EXPECT_EQ(ReadBytes(journal), before);

  folders_->SendCall("0333333333");
  ASSERT_TRUE(WaitUntil([&] { return JournalRows() == 3; })) << JournalRows();
  const std::vector<std::string> rows = FileLines(journal);
  EXPECT_TRUE(rows[2].ends_with(",\"=\"\"0322222222\"\"\",,")) << rows[2];
  EXPECT_TRUE(rows[3].ends_with(",\"=\"\"0333333333\"\"\",,")) << rows[3];
}

}  // namespace
