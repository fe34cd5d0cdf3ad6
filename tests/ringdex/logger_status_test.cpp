// What the tray tip and the window title show of the logger's state: each
// problem while it lasts (the journal's among them), the last call's notice
// while nothing is wrong, and the problems in the title only where there is
// no tray or datagrams were dropped (else the product title alone).

#include "ringdex/logger_status.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace {

using testing_support::Sjis;

const std::string kPort = Sjis("UDPポート 514 を開けません: 他のプログラムが使用中です");
const std::string kDropped = Sjis("処理が追いつかず受信データ 3 件を破棄しました");
const std::string kNotSaved = Sjis("履歴を保存できません");
const std::string kNotice = "14:03 090-1234-5678";
const std::string kJournal = Sjis("着信記録を保存できません (他のプログラムが使用中です)");

struct StatusCase {
  const char* name;
  std::string port_problem;
  std::uint64_t dropped;
  bool history_saved;
  std::string journal_problem;
  bool call;  // a call's notice came
  bool tray_available;
  std::string tip;
  std::string call_tip;
  std::string caption;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class LoggerStatusShown : public ::testing::TestWithParam<StatusCase> {};

TEST_P(LoggerStatusShown, InTheTrayTipTheCallsTipAndTheTitle) {
  const StatusCase& c = GetParam();
  calllog::LoggerStatus status;
  status.SetPortProblem(c.port_problem);
  status.SetDroppedDatagrams(c.dropped);
  status.SetHistorySaved(c.history_saved);
  status.SetJournalProblem(c.journal_problem);
  if (c.call) status.SetCallNotice(kNotice);

  EXPECT_EQ(status.Tip(), c.tip);
  EXPECT_EQ(status.CallTip(), c.call_tip);
  EXPECT_EQ(status.Caption(c.tray_available), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoggerStatusShown,
    ::testing::Values(
        StatusCase{"NothingWrongAtStart", "", 0, true, "", false, true, "Yobelo", "Yobelo", "Yobelo"},
        StatusCase{"NothingWrongAtStartWithoutTray", "", 0, true, "", false, false, "Yobelo", "Yobelo",
                   "Yobelo"},
        StatusCase{"NothingWrongAfterACall", "", 0, true, "", true, true, kNotice, kNotice, "Yobelo"},
        StatusCase{"PortNotOpen", kPort, 0, true, "", true, true, "Yobelo - " + kPort, "Yobelo - " + kPort,
                   "Yobelo"},
        StatusCase{"PortNotOpenWithoutTray", kPort, 0, true, "", false, false, "Yobelo - " + kPort,
                   "Yobelo - " + kPort, "Yobelo - " + kPort},
        // The call's tip may hide dropped datagrams: the title keeps them.
        StatusCase{"DatagramsDropped", "", 3, true, "", true, true, "Yobelo - " + kDropped, kNotice,
                   "Yobelo - " + kDropped},
        StatusCase{"HistoryNotSaved", "", 0, false, "", true, true, "Yobelo - " + kNotSaved,
                   "Yobelo - " + kNotSaved, "Yobelo"},
        // Its reason in the tip and, without a tray, in the title; a call's
        // tip does not hide it.
        StatusCase{"JournalNotSaved", "", 0, true, kJournal, true, true, "Yobelo - " + kJournal,
                   "Yobelo - " + kJournal, "Yobelo"},
        StatusCase{"JournalNotSavedWithoutTray", "", 0, true, kJournal, true, false, "Yobelo - " + kJournal,
                   "Yobelo - " + kJournal, "Yobelo - " + kJournal},
        StatusCase{"EveryProblemInOrder", kPort, 3, false, kJournal, true, true,
                   "Yobelo - " + kPort + " - " + kDropped + " - " + kNotSaved + " - " + kJournal,
                   "Yobelo - " + kPort + " - " + kDropped + " - " + kNotSaved + " - " + kJournal,
                   "Yobelo - " + kPort + " - " + kDropped + " - " + kNotSaved + " - " + kJournal}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed write changes what is shown once, and a write that succeeds again
// takes it back: the balloon follows only the change.
TEST(LoggerStatus, HistorySavedChangesOnlyWhenTheOutcomeDoes) {
  calllog::LoggerStatus status;
  EXPECT_FALSE(status.SetHistorySaved(true)) << "saved at the start already";
  EXPECT_TRUE(status.SetHistorySaved(false));
  EXPECT_FALSE(status.HistorySaved());
  EXPECT_FALSE(status.SetHistorySaved(false)) << "a second failure in a row";
  EXPECT_TRUE(status.SetHistorySaved(true));
  EXPECT_EQ(status.Tip(), "Yobelo");
}

// The journal's problem changes what is shown when its text does: a new
// reason too. Once a write succeeds the last call's notice is the tip again.
TEST(LoggerStatus, JournalProblemChangesOnlyWhenItsTextDoes) {
  calllog::LoggerStatus status;
  status.SetCallNotice(kNotice);
  EXPECT_FALSE(status.SetJournalProblem({})) << "saved at the start already";
  EXPECT_TRUE(status.SetJournalProblem(kJournal));
  EXPECT_FALSE(status.JournalSaved());
  EXPECT_FALSE(status.SetJournalProblem(kJournal)) << "a second failure for the same reason";
  const std::string full = Sjis("着信記録を保存できません (ディスクの空き領域がありません)");
  EXPECT_TRUE(status.SetJournalProblem(full));
  EXPECT_EQ(status.Tip(), "Yobelo - " + full);
  EXPECT_TRUE(status.SetJournalProblem({}));
  EXPECT_TRUE(status.JournalSaved());
  EXPECT_EQ(status.Tip(), kNotice);
}

// The port problem goes once the port opens, and the last call's notice is
// the tip again.
TEST(LoggerStatus, APortThatOpensGivesTheTipBackToTheLastCall) {
  calllog::LoggerStatus status;
  status.SetPortProblem(kPort);
  status.SetCallNotice(kNotice);
  ASSERT_EQ(status.Tip(), "Yobelo - " + kPort);
  status.SetPortProblem({});
  EXPECT_EQ(status.Tip(), kNotice);
  EXPECT_EQ(status.PortProblem(), "");
}

}  // namespace
