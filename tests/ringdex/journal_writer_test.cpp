// The journal's writing, on real files in temporary folders: the header row
// and the rows of each year's file in the order the calls came; a file cut
// short; rows that cannot be written wait, are reported, and come with the
// next write; the cap on waiting rows; and the journal beside the history,
// written by the history writer's thread after each history write.

#include "ringdex/journal_writer.h"

#include "history_test_support.h"
#include "platform/error_reason.h"
#include "ringdex/history_writer.h"
#include "support/csv_records.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using history_test::LocalTime;
using testing_support::ReadBytes;
using testing_support::ReadCsvFile;
using testing_support::Sjis;
using testing_support::WriteBytes;
using Outcome = calllog::JournalWriter::Outcome;

// Makes the call as the journal would hold it, with date and time taken from `t`. The number is
// used as given, without hyphenation or lookup, so a test passes it in its final form.
calllog::JournalCall CallAt(const std::tm& t, std::string number, std::string name = {},
                            std::string area = {}) {
  char date[48];
  char time[48];
  std::snprintf(date, sizeof date, "%04d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return {date, time, std::move(number), std::move(name), std::move(area)};
}

// The header as a CSV reader gives it back, for comparison with the first record of ReadCsvFile.
const std::vector<std::string> kHeader = {Sjis("日付"), Sjis("時刻"), Sjis("電話番号"), Sjis("名前"),
                                          Sjis("地域")};

class JournalWriterTest : public ::testing::Test {
 protected:
  // Makes the writer at its first use, so a test can put files in the folder beforehand, and
  // returns the same one afterwards, so rows that wait are still there at the next call. The
  // callback takes the lock because outcomes are reported on whichever thread writes.
  calllog::JournalWriter& Writer() {
    if (!writer_) {
      writer_.emplace(dir_.path(), [this](const Outcome& outcome) {
        const std::lock_guard lock(mutex_);
        outcomes_.push_back(outcome);
      });
    }
    return *writer_;
  }

  // Returns a copy made under the lock, so a test can index it freely while more outcomes may
  // come.
  std::vector<Outcome> Outcomes() {
    const std::lock_guard lock(mutex_);
    return outcomes_;
  }

  testing_support::TempDir dir_;
  std::mutex mutex_;
  std::vector<Outcome> outcomes_;
  // Declared last so that it is destroyed first, while the mutex and the list its callback uses,
  // and the folder it writes to, still exist.
  std::optional<calllog::JournalWriter> writer_;
};

TEST_F(JournalWriterTest, NewFileGetsTheHeaderThenEachRowInTheOrderTheCallsCame) {
  const std::tm first = LocalTime(2025, 6, 10, 14, 3, 27);
  const std::tm second = LocalTime(2025, 6, 10, 14, 3, 28);
  const std::tm third = LocalTime(2025, 6, 11, 8, 0, 0);
  // Add only puts the row in the queue; the file changes at WritePending. The rows go to the file
  // in the order of the Add calls.
  Writer().Add(first, CallAt(first, "090-1234-5678", Sjis("山田商店")));
  Writer().WritePending();
  EXPECT_EQ(ReadBytes(dir_ / "calls-2025.csv"),
            Sjis("日付,時刻,電話番号,名前,地域\r\n2025/06/10,14:03:27,090-1234-5678,山田商店,\r\n"));

  // Two calls before the writer came round: one addition for both.
  Writer().Add(second, CallAt(second, "06-2222-3333", "", Sjis("北町 中央局")));
  Writer().Add(third, CallAt(third, Sjis("非通知/表示圏外/公衆電話")));
  Writer().WritePending();
  EXPECT_EQ(ReadBytes(dir_ / "calls-2025.csv"),
            Sjis("日付,時刻,電話番号,名前,地域\r\n2025/06/10,14:03:27,090-1234-5678,山田商店,\r\n"
                 "2025/06/10,14:03:28,06-2222-3333,,北町 中央局\r\n"
                 "2025/06/11,08:00:00,非通知/表示圏外/公衆電話,,\r\n"));
  // Three calls but two outcomes: the second WritePending took both waiting rows in one addition.
  // The header must not be repeated by it either.
  ASSERT_EQ(Outcomes().size(), 2u);
  EXPECT_TRUE(Outcomes()[0].written);
  EXPECT_TRUE(Outcomes()[1].written);
  EXPECT_EQ(Outcomes()[1].waiting, 0u);
  EXPECT_TRUE(Writer().WaitingCalls().empty());
}

TEST_F(JournalWriterTest, NothingToWriteTouchesNoFileAndReportsNothing) {
  // With an empty queue not even the header is written, so a run without calls leaves no empty
  // journal behind.
  Writer().WritePending();
  EXPECT_TRUE(testing_support::FolderEntries(dir_.path()).empty());
  EXPECT_TRUE(Outcomes().empty());
}

TEST_F(JournalWriterTest, CallsAroundNewYearGoToTheFileOfTheirYearEachWithItsHeader) {
  // The two calls are one second apart and written by a single WritePending, which must split them
  // by each call's own year and not by the year at the time of writing.
  const std::tm old_year = LocalTime(2025, 12, 31, 23, 59, 59);
  const std::tm new_year = LocalTime(2026, 1, 1, 0, 0, 0);
  Writer().Add(old_year, CallAt(old_year, "03-1111-2222"));
  Writer().Add(new_year, CallAt(new_year, "03-3333-4444"));
  Writer().WritePending();

  EXPECT_EQ(testing_support::FolderEntries(dir_.path()),
            (std::vector<std::string>{"calls-2025.csv", "calls-2026.csv"}));
  EXPECT_EQ(
      ReadCsvFile(dir_ / "calls-2025.csv"),
      (std::vector<std::vector<std::string>>{kHeader, {"2025/12/31", "23:59:59", "03-1111-2222", "", ""}}));
  EXPECT_EQ(
      ReadCsvFile(dir_ / "calls-2026.csv"),
      (std::vector<std::vector<std::string>>{kHeader, {"2026/01/01", "00:00:00", "03-3333-4444", "", ""}}));
}

// A power cut in the middle of a row, or a spreadsheet that saved the file
// without a last line end: the next row stands on its own line, whole, and
// nothing of what the file held is lost.
struct TornCase {
  const char* name;
  std::string file_end;  // after the header and one whole row
  std::string opening;   // what must come before the next row
  std::vector<std::string> torn_record;
};

void PrintTo(const TornCase& c, std::ostream* os) { *os << c.name; }

class TornLastRow : public JournalWriterTest, public ::testing::WithParamInterface<TornCase> {};

TEST_P(TornLastRow, IsEndedSoThatTheNextRowStandsWhole) {
  const TornCase& c = GetParam();
  // Header, one whole row, then the torn end. Read back, these are records 0, 1 and 2, and the new
  // row must be record 3.
  const std::string before =
      Sjis("日付,時刻,電話番号,名前,地域\r\n2025/06/10,14:03:27,03-1111-2222,,\r\n") + c.file_end;
  WriteBytes(dir_ / "calls-2025.csv", before);
  const std::tm now = LocalTime(2025, 6, 10, 15, 0, 0);

  Writer().Add(now, CallAt(now, "090-1234-5678", Sjis("山田商店")));
  Writer().WritePending();

  const std::string after = ReadBytes(dir_ / "calls-2025.csv");
  // The old bytes must stand unchanged at the front. What is added begins with just enough to end
  // the torn record, then the new row.
  EXPECT_EQ(after, before + c.opening + Sjis("2025/06/10,15:00:00,090-1234-5678,山田商店,\r\n"));
  const auto records = ReadCsvFile(dir_ / "calls-2025.csv");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[2], c.torn_record);
  EXPECT_EQ(records[3],
            (std::vector<std::string>{"2025/06/10", "15:00:00", "090-1234-5678", Sjis("山田商店"), ""}));
}

// The opening depends on the state in which the text breaks off. An open quote needs closing
// first, or the new row would be read as part of the name. The last character does not settle
// this: "a"" has three quotes, an odd number, so its field is still open, while "a,b" has two and
// is closed. After a lone CR only the LF is added, which completes the line end already begun.
INSTANTIATE_TEST_SUITE_P(
    Ends, TornLastRow,
    ::testing::Values(TornCase{"CutInAPlainField", "2025/06/10,14:5", "\r\n", {"2025/06/10", "14:5"}},
                      TornCase{"CutInsideAQuotedName",
                               "2025/06/10,14:59:00,03-1,\"a,b",
                               "\"\r\n",
                               {"2025/06/10", "14:59:00", "03-1", "a,b"}},
                      TornCase{"CutAfterADoubledQuote",
                               "2025/06/10,14:59:00,03-1,\"a\"\"",
                               "\"\r\n",
                               {"2025/06/10", "14:59:00", "03-1", "a\""}},
                      TornCase{"CutAfterAClosedQuote",
                               "2025/06/10,14:59:00,03-1,\"a,b\"",
                               "\r\n",
                               {"2025/06/10", "14:59:00", "03-1", "a,b"}},
                      TornCase{"CutBetweenCrAndLf",
                               "2025/06/10,14:59:00,03-1,,\r",
                               "\n",
                               {"2025/06/10", "14:59:00", "03-1", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalWriterTest, EmptyFileGetsTheHeaderFirst) {
  // The file exists but holds nothing, so the test for a header has to look at the content and not
  // only at whether the file is there.
  WriteBytes(dir_ / "calls-2025.csv", "");
  const std::tm now = LocalTime(2025, 1, 2, 3, 4, 5);
  Writer().Add(now, CallAt(now, "03-1111-2222"));
  Writer().WritePending();
  EXPECT_EQ(
      ReadCsvFile(dir_ / "calls-2025.csv"),
      (std::vector<std::vector<std::string>>{kHeader, {"2025/01/02", "03:04:05", "03-1111-2222", "", ""}}));
}

// The rows wait in memory while the file refuses them, and come in order,
// after what the file held, once it takes them again.
TEST_F(JournalWriterTest, RowsThatCannotBeWrittenAreReportedAndComeWithTheNextWrite) {
  const std::tm first = LocalTime(2025, 6, 10, 9, 0, 0);
  Writer().Add(first, CallAt(first, "03-1111-0001"));
  Writer().WritePending();
  // The bytes after one good write. The failed writes must leave exactly these, and the later rows
  // must follow them.
  const std::string held = ReadBytes(dir_ / "calls-2025.csv");

  // In an optional, so that reset() can let the file take writes again while the test goes on.
  std::optional<testing_support::WritesRefused> refused(std::in_place, dir_ / "calls-2025.csv");
  const std::tm second = LocalTime(2025, 6, 10, 9, 0, 1);
  const std::tm third = LocalTime(2025, 6, 10, 9, 0, 2);
  testing::internal::CaptureStderr();
  // Two failed rounds, so that the queue is seen to grow: the first reports one waiting row, the
  // second two, the older row being tried again together with the new one.
  Writer().Add(second, CallAt(second, "03-1111-0002"));
  Writer().WritePending();
  Writer().Add(third, CallAt(third, "03-1111-0003"));
  Writer().WritePending();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadBytes(dir_ / "calls-2025.csv"), held) << testing_support::WritesRefused::Cause();

  ASSERT_EQ(Outcomes().size(), 3u);
  for (const Outcome& failed : {Outcomes()[1], Outcomes()[2]}) {
    EXPECT_FALSE(failed.written);
    EXPECT_EQ(failed.file, "calls-2025.csv");
    EXPECT_TRUE(testing_support::WritesRefused::Explains(failed.reason)) << failed.reason.message();
    // The reason must be one that error_reason can put in a kind of its own, not the catch-all.
    EXPECT_NE(error_reason::KindOf(failed.reason), error_reason::Kind::kOther) << failed.reason.message();
  }
  EXPECT_EQ(Outcomes()[1].waiting, 1u);
  EXPECT_EQ(Outcomes()[2].waiting, 2u);
  EXPECT_EQ(Writer().WaitingCalls(), (std::vector<calllog::JournalCall>{CallAt(second, "03-1111-0002"),
                                                                        CallAt(third, "03-1111-0003")}));
  EXPECT_NE(log.find("calls-2025.csv"), std::string::npos) << log;

  refused.reset();
  const std::tm fourth = LocalTime(2025, 6, 10, 9, 0, 3);
  // One more call after the refusal has ended. A single WritePending must bring all three rows,
  // the two that waited before the new one.
  Writer().Add(fourth, CallAt(fourth, "03-1111-0004"));
  Writer().WritePending();
  EXPECT_EQ(ReadBytes(dir_ / "calls-2025.csv"),
            held +
                "2025/06/10,09:00:01,03-1111-0002,,\r\n2025/06/10,09:00:02,03-1111-0003,,\r\n"
                "2025/06/10,09:00:03,03-1111-0004,,\r\n");
  EXPECT_TRUE(Outcomes().back().written);
  EXPECT_TRUE(Writer().WaitingCalls().empty());
}

// Within reason: a journal that cannot be written for days keeps the newest
// rows, and the log gets the oldest.
TEST_F(JournalWriterTest, AtMostTheCapOfRowsWaitAndTheOldestGoToTheLog) {
  // The folder "gone" is never made, so no row can leave the queue by being written.
  calllog::JournalWriter writer(dir_ / "gone");
  const std::tm t = LocalTime(2025, 6, 10, 9, 0, 0);
  testing::internal::CaptureStderr();
  // Two rows more than may wait, numbered from 1000000. The first two, 03-1000000 and 03-1000001,
  // must be dropped, which leaves 03-1000002 at the front and 1000000 + cap + 1 at the back. All
  // have the same time, so only the number tells them apart.
  for (std::size_t i = 0; i < calllog::JournalWriter::kMaxWaitingRows + 2; ++i) {
    writer.Add(t, CallAt(t, "03-" + std::to_string(1000000 + i)));
  }
  writer.WritePending();
  const std::string log = testing::internal::GetCapturedStderr();
  const std::vector<calllog::JournalCall> waiting = writer.WaitingCalls();
  ASSERT_EQ(waiting.size(), calllog::JournalWriter::kMaxWaitingRows);
  EXPECT_EQ(waiting.front().number, "03-1000002");
  EXPECT_EQ(waiting.back().number,
            "03-" + std::to_string(1000000 + calllog::JournalWriter::kMaxWaitingRows + 1));
  EXPECT_NE(log.find("2025/06/10,09:00:00,03-1000000,,"), std::string::npos);
  EXPECT_NE(log.find("2025/06/10,09:00:00,03-1000001,,"), std::string::npos);
  // The oldest row still waiting must not be in the log as well, or it would look lost while it is
  // kept.
  EXPECT_EQ(log.find("03-1000002,"), std::string::npos);
}

// The journal rides on the history writer's thread: its rows are written
// right after the history, and the writer is idle only once they are.
TEST(JournalBesideTheHistory, IsWrittenAfterEachHistoryWriteOnTheWritersThread) {
  const testing_support::TempDir dir;
  calllog::HistoryFile history(dir / "history.txt");
  calllog::JournalWriter journal(dir.path());
  std::thread::id journal_thread;
  bool history_there = false;
  // Made after the history, the journal and the two variables its callback uses, so it is
  // destroyed before them and its thread never outlives what it works on.
  calllog::HistoryWriter writer(history, {}, [&] {
    journal_thread = std::this_thread::get_id();
    history_there = fs::exists(dir / "history.txt");
    journal.WritePending();
  });
  const std::tm t = LocalTime(2025, 6, 10, 9, 0, 0);
  // The row is added before the history is submitted, because the journal is written only when a
  // history write has been done; a row added afterwards might miss that round.
  journal.Add(t, CallAt(t, "03-1111-2222"));
  writer.Submit("2025/06/10 09:00:00 03-1111-2222\r\n");
  // Returns only after the callback has run, so the two plain variables can be read without a
  // lock.
  writer.WaitUntilIdle();
  EXPECT_TRUE(history_there) << "the history first";
  // A default id stands for no thread, so this line shows that the callback ran at all, and the
  // next that it did not run on the test's own thread.
  EXPECT_NE(journal_thread, std::thread::id());
  EXPECT_NE(journal_thread, std::this_thread::get_id());
  // Two records: the header and the one row.
  EXPECT_EQ(ReadCsvFile(dir / "calls-2025.csv").size(), 2u);
}

// The journal's folder refuses writes: the failure is reported, the history
// is written all the same, and the row comes once the folder takes it.
TEST(JournalBesideTheHistory, ReadOnlyJournalFolderIsReportedAndTheHistoryStillWritten) {
  // Two folders, so that the refusal strikes the journal alone.
  const testing_support::TempDir history_dir;
  const testing_support::TempDir journal_dir;
  // The file holds its header already, so the row that comes later must be added without a second
  // one.
  WriteBytes(journal_dir / "calls-2025.csv", Sjis("日付,時刻,電話番号,名前,地域\r\n"));
  std::mutex mutex;
  std::vector<Outcome> outcomes;
  calllog::HistoryFile history(history_dir / "history.txt");
  calllog::JournalWriter journal(journal_dir.path(), [&](const Outcome& outcome) {
    const std::lock_guard lock(mutex);
    outcomes.push_back(outcome);
  });
  calllog::HistoryWriter writer(history, {}, [&] { journal.WritePending(); });

  std::optional<testing_support::WritesRefused> refused(std::in_place, journal_dir / "calls-2025.csv");
  const std::tm t = LocalTime(2025, 6, 10, 9, 0, 0);
  testing::internal::CaptureStderr();
  journal.Add(t, CallAt(t, "03-1111-2222"));
  writer.Submit("2025/06/10 09:00:00 03-1111-2222\r\n");
  writer.WaitUntilIdle();
  testing::internal::GetCapturedStderr();

  EXPECT_EQ(ReadBytes(history_dir / "history.txt"), "2025/06/10 09:00:00 03-1111-2222\r\n");
  {
    // The block ends the lock before the next Submit. The callback takes the same mutex on the
    // writer's thread, so holding it through WaitUntilIdle would leave both threads waiting for
    // each other.
    const std::lock_guard lock(mutex);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].written);
    EXPECT_EQ(outcomes[0].waiting, 1u);
  }
  refused.reset();
  // The waiting row has no timer of its own; this next history write is what brings WritePending
  // round again. The new call is given to the history alone, so the journal must gain only the row
  // that waited.
  writer.Submit("2025/06/10 09:00:05 03-1111-3333\r\n2025/06/10 09:00:00 03-1111-2222\r\n");
  writer.WaitUntilIdle();
  EXPECT_EQ(
      ReadCsvFile(journal_dir / "calls-2025.csv"),
      (std::vector<std::vector<std::string>>{kHeader, {"2025/06/10", "09:00:00", "03-1111-2222", "", ""}}));
  const std::lock_guard lock(mutex);
  EXPECT_TRUE(outcomes.back().written);
}

}  // namespace
