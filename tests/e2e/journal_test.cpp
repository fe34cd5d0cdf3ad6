// The built ringdex and its journal: every call is in calls-<year>.csv
// while the call list keeps its newest hundred; a row is on disk within a
// second of the call and survives a kill; a row cut short by a power cut
// does not spoil the next one; a journal file that refuses the rows leaves
// the history written.

#include "ringdex_process.h"

#include "ringdex/texts.h"
#include "support/csv_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

using e2e::FileLines;
using e2e::RingdexFolders;
using e2e::WaitUntil;
using testing_support::Sjis;

namespace {

namespace fs = std::filesystem;
using Records = testing_support::CsvRecords;
using testing_support::ReadCsvFile;

// The journal files of the work folder: one, for the year of the calls.
std::vector<fs::path> JournalFiles(const RingdexFolders& folders) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folders.Work())) {
    if (entry.path().filename().string().starts_with("calls-")) files.push_back(entry.path());
  }
  return files;
}

fs::path JournalFile(const RingdexFolders& folders) {
  const std::vector<fs::path> files = JournalFiles(folders);
  return files.size() == 1 ? files[0] : fs::path();
}

std::size_t JournalRows(const RingdexFolders& folders) {
  const fs::path file = JournalFile(folders);
  if (file.empty()) return 0;
  const Records records = ReadCsvFile(file);
  return records.empty() ? 0 : records.size() - 1;
}

const std::vector<std::string> kHeader = {Sjis("日付"), Sjis("時刻"), Sjis("電話番号"), Sjis("名前"),
                                          Sjis("地域")};

std::string Number(int i) { return "0312" + std::to_string(100000 + i); }  // unhyphenated: no area file

TEST(RingdexJournal, HoldsEveryOneOf150CallsWhileTheListKeepsItsNewestHundred) {
  const RingdexFolders folders;
  auto process = folders.StartListening();
  for (int i = 1; i <= 150; ++i) {
    folders.SendCall(Number(i));
    // Paced a little, as calls come: the logger's queue never fills.
    if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(WaitUntil([&] { return JournalRows(folders) == 150; }))
      << JournalRows(folders) << " rows; " << process->readAllStandardError().toStdString();
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory(Number(150)) == 1; }));

  const Records records = ReadCsvFile(JournalFile(folders));
  EXPECT_EQ(records[0], kHeader);
  for (int i = 1; i <= 150; ++i) {
    ASSERT_EQ(records[static_cast<std::size_t>(i)].size(), 5u);
    EXPECT_EQ(records[static_cast<std::size_t>(i)][2], "=\"" + Number(i) + "\"") << "in the order they came";
  }
  // The list, and the history with it: the 101 newest calls (the hundred
  // and the one that came), the oldest and the start marker gone.
  const std::vector<std::string> history = FileLines(folders.History());
  ASSERT_EQ(history.size(), 101u);
  EXPECT_TRUE(history.front().ends_with(Number(150)));
  EXPECT_TRUE(history.back().ends_with(Number(50)));
  EXPECT_EQ(folders.CallsInHistory(Number(49)), 0);
}

// A row is written and flushed right after the call's history write, not
// at the orderly end: a kill right after the call keeps it. After a power
// cut in the middle of a row, the next start adds whole rows after it.
TEST(RingdexJournal, RowWrittenWithinASecondSurvivesAKillAndACutShortRowSpoilsNoOther) {
  const RingdexFolders folders;
  {
    auto process = folders.StartListening();
    folders.SendCall("09012345678");
    ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("090-1234-5678") == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return JournalRows(folders) == 1; }, 1000))
        << "not within a second of the call";
    process->kill();
    ASSERT_TRUE(process->waitForFinished());
    EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);
  }
  const fs::path journal = JournalFile(folders);
  ASSERT_FALSE(journal.empty());
  const std::string after_kill = testing_support::ReadBytes(journal);
  EXPECT_TRUE(after_kill.ends_with(",090-1234-5678,,\r\n")) << after_kill;
  EXPECT_EQ(ReadCsvFile(journal).size(), 2u);

  // The power cut: the last row loses its end, inside a quoted field.
  testing_support::WriteBytes(journal, after_kill + "2025/01/01,10:00:00,03-1,\"" + Sjis("山田"));
  {
    auto process = folders.StartListening();
    folders.SendCall("09087654321");
    ASSERT_TRUE(WaitUntil([&] { return ReadCsvFile(journal).size() == 4u; }))
        << process->readAllStandardError().toStdString();
  }
  const Records records = ReadCsvFile(journal);
  EXPECT_EQ(records[0], kHeader);
  EXPECT_EQ(records[1][2], "090-1234-5678");
  EXPECT_EQ(records[2], (std::vector<std::string>{"2025/01/01", "10:00:00", "03-1", Sjis("山田")}));
  ASSERT_EQ(records[3].size(), 5u);
  EXPECT_EQ(records[3][2], "090-8765-4321");
  EXPECT_TRUE(testing_support::ReadBytes(journal).ends_with(",090-8765-4321,,\r\n"));
}

// The journal file refuses the rows (read-only, or for root immutable):
// the history is written all the same, the failure goes to the log, and
// the rows come with the first call once the file takes them again.
TEST(RingdexJournal, FileThatRefusesTheRowsLeavesTheHistoryWrittenAndTakesThemLater) {
  const RingdexFolders folders;
  auto process = folders.StartListening();
  folders.SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return JournalRows(folders) == 1; }));
  const fs::path journal = JournalFile(folders);
  const std::string held = testing_support::ReadBytes(journal);

  testing_support::MakeFileReadOnly(journal);
  folders.SendCall("0322222222");
  const bool history_written = WaitUntil([&] { return folders.CallsInHistory("0322222222") == 1; });
  std::string log;
  const bool logged = WaitUntil([&] {
    log += process->readAllStandardError().toStdString();
    return log.find("Journal not written") != std::string::npos;
  });
  const std::string refused = testing_support::ReadBytes(journal);
  testing_support::MakeFileWritable(journal);
  EXPECT_TRUE(history_written);
  EXPECT_TRUE(logged) << log;
  EXPECT_EQ(refused, held);
  // The log file beside ringdex.ini keeps it, where standard error is read by nobody.
  const std::string log_file = fs::exists(folders.Log()) ? testing_support::ReadBytes(folders.Log()) : "";
  EXPECT_NE(log_file.find(" ERROR ringdex: Journal not written: "), std::string::npos) << log_file;

  folders.SendCall("0333333333");
  ASSERT_TRUE(WaitUntil([&] { return JournalRows(folders) == 3; })) << JournalRows(folders);
  const Records records = ReadCsvFile(journal);
  EXPECT_EQ(records[2][2], "=\"0322222222\"");
  EXPECT_EQ(records[3][2], "=\"0333333333\"");
}

}  // namespace
