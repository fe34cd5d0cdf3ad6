// Real datagrams over loopback to a running main window, and the journal
// beside the history in the current folder: every call, and only calls, at
// the same clock reading as its list line; not the calls of refused senders;
// a journal file that refuses the rows is reported once and shown in the
// status with its reason while the history is written, and its rows come
// with the next call once it takes them; rows still waiting at the end go to
// the log.

#include "logger_fixture.h"

#include "platform/forms/tray_icon.h"
#include "ringdex/texts.h"
#include "support/csv_records.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"
#include "support/udp_port.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using logger_testing::HistoryLines;
using logger_testing::LoggerTest;
using logger_testing::WaitUntil;
using testing_support::Sjis;

namespace {

namespace fs = std::filesystem;
using Records = testing_support::CsvRecords;
using testing_support::ReadCsvFile;

const std::vector<std::string> kHeader = {Sjis("日付"), Sjis("時刻"), Sjis("電話番号"), Sjis("名前"),
                                          Sjis("地域")};

// "yyyy/mm/dd hh:nn:ss <rest>" as the date, the time and the rest.
struct ListLine {
  std::string date, time, rest;
};
ListLine Split(const std::string& line) { return {line.substr(0, 10), line.substr(11, 8), line.substr(20)}; }

class JournalIntake : public LoggerTest {
 protected:
  // The journal file of the year the list line of the newest call shows.
  fs::path JournalFile() const {
    return work_dir_ / ("calls-" + form_->Memo1->Lines()[0].substr(0, 4) + ".csv");
  }
  bool JournalHolds(std::size_t rows) const { return ReadCsvFile(JournalFile()).size() == rows + 1; }
  std::string Status() const { return TTrayIcon::Available() ? form_->TrayIcon1->Tip() : form_->Caption(); }
};

TEST_F(JournalIntake, EveryCallIsInTheJournalAsItsListLineShowsIt) {
  testing_support::WriteBytes(work_dir_ / "teldic.txt", Sjis("09012345678,山田商店\r\n"));
  testing_support::WriteBytes(work_dir_ / "shigai.txt", Sjis("中央,06,062222,北町\r\n"));
  WriteSettings();
  StartLogger();
  ReceiveCall("09012345678/5");
  ReceiveCall("0622223333");
  ReceiveCall("???");
  ASSERT_TRUE(WaitUntil([&] { return JournalHolds(3); })) << ReadCsvFile(JournalFile()).size();

  const Records records = ReadCsvFile(JournalFile());
  EXPECT_EQ(records[0], kHeader);
  // Oldest first in the file, newest first in the list.
  const ListLine named = Split(ListLines()[2]);
  const ListLine unknown = Split(ListLines()[1]);
  const ListLine withheld = Split(ListLines()[0]);
  EXPECT_EQ(named.rest, Sjis("山田商店 090-1234-5678"));
  EXPECT_EQ(records[1],
            (std::vector<std::string>{named.date, named.time, "090-1234-5678", Sjis("山田商店"), ""}));
  EXPECT_EQ(unknown.rest, Sjis("06-2222-3333 >北町 中央局"));
  EXPECT_EQ(records[2],
            (std::vector<std::string>{unknown.date, unknown.time, "06-2222-3333", "", Sjis("北町 中央局")}));
  EXPECT_EQ(records[3],
            (std::vector<std::string>{withheld.date, withheld.time, std::string(texts::kWithheld), "", ""}));
}

// The start and stop markers and the update lines are the list's, not calls.
TEST_F(JournalIntake, HoldsOnlyCallsNotTheMarkers) {
  WriteSettings();
  StartLogger();
  ReceiveCall("0311112222");
  ASSERT_TRUE(WaitUntil([&] { return JournalHolds(1); }));
  const fs::path journal = JournalFile();
  form_->N6Click();  // the orderly end: the stop marker
  EXPECT_TRUE(HistoryLines(work_dir_ / "history.txt").at(0).ends_with(texts::kStopMarker));
  const Records records = ReadCsvFile(journal);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1][2], "=\"0311112222\"") << "digits alone are kept as text for a spreadsheet";
  EXPECT_EQ(testing_support::FolderEntries(work_dir_.path()),
            (std::vector<std::string>{journal.filename().string(), "history.txt"}));
}

TEST_F(JournalIntake, CallsOfRefusedSendersAreNotInTheJournal) {
  if (!testing_support::OtherLoopbackSendersArrive())
    GTEST_SKIP() << "this system cannot send as another sender";
  WriteSettings("ALLOWFROM=127.0.0.1\r\n");
  StartLogger();
  logger_testing::SendDatagram(port_, logger_testing::CallDatagram("0399990000"), "127.0.0.2");
  ReceiveCall("0311112222");
  ASSERT_TRUE(WaitUntil([&] { return JournalHolds(1); }));
  const Records records = ReadCsvFile(JournalFile());
  EXPECT_TRUE(records[1][2].ends_with("0311112222\"")) << records[1][2];
}

TEST_F(JournalIntake, FileThatRefusesTheRowsIsReportedOnceAndShownUntilTheyAreWritten) {
  WriteSettings();
  TForm1& form = StartLogger();
  ReceiveCall("0300000001");
  ASSERT_TRUE(WaitUntil([&] { return JournalHolds(1); }));
  const fs::path journal = JournalFile();
  const std::string held = testing_support::ReadBytes(journal);
  // A spreadsheet showing the file, or a file without permission.
  const std::string reason = Sjis(testing_support::FileWritesRefused::ReasonWords());
  const std::string status = "Yobelo - " + std::string(texts::kJournalNotSavedStatus) + " (" + reason + ")";

  std::optional<testing_support::FileWritesRefused> refused(std::in_place, journal);
  testing::internal::CaptureStderr();
  ReceiveCall("0300000002");
  ASSERT_TRUE(WaitUntil([&] { return Status() == status; })) << Status();
  EXPECT_EQ(form.TrayIcon1->BalloonTitle(), texts::kJournalNotSavedStatus);
  EXPECT_EQ(form.TrayIcon1->BalloonText(),
            std::string(texts::kJournalFileOpen) + " " + journal.filename().string() + " " +
                std::string(texts::kJournalNotSavedBalloonClose) + " (" + reason + ")" +
                std::string(texts::kJournalFullStop) + std::string(texts::kJournalKeptForNextCall));
  // The history is written all the same.
  WaitUntilHistoryHoldsTheList();
  EXPECT_EQ(HistoryLines(work_dir_ / "history.txt"), ListLines());

  // Failing on: the next call has its own balloon, and the status stays.
  ReceiveCall("0300000003");
  WaitUntil([] { return false; }, 300);  // the write's outcome comes in
  EXPECT_TRUE(form.TrayIcon1->BalloonText().ends_with("0300000003"));
  EXPECT_EQ(Status(), status);
  EXPECT_EQ(testing_support::ReadBytes(journal), held);
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("Journal not written"), std::string::npos) << reported;

  refused.reset();
  ReceiveCall("0300000004");
  ASSERT_TRUE(WaitUntil([&] { return JournalHolds(4); })) << ReadCsvFile(journal).size();
  ASSERT_TRUE(WaitUntil([&] {
    return TTrayIcon::Available() ? Status().ends_with("0300000004") : Status() == "Yobelo";
  })) << Status();
  const Records records = ReadCsvFile(journal);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(records[i][2], "=\"030000000" + std::to_string(i) + "\"");
}

TEST_F(JournalIntake, RowsStillWaitingAtTheEndGoToTheLog) {
  WriteSettings();
  StartLogger();
  ReceiveCall("0300000001");
  ASSERT_TRUE(WaitUntil([&] { return JournalHolds(1); }));
  const fs::path journal = JournalFile();
  std::optional<testing_support::FileWritesRefused> refused(std::in_place, journal);
  testing::internal::CaptureStderr();
  ReceiveCall("0300000002");
  WaitUntilHistoryHoldsTheList();
  form_->N6Click();
  const std::string reported = testing::internal::GetCapturedStderr();
  refused.reset();
  EXPECT_NE(reported.find("Journal row not written: " + Split(ListLines()[1]).date), std::string::npos)
      << reported;
  EXPECT_NE(reported.find("0300000002"), std::string::npos) << reported;
}

}  // namespace
