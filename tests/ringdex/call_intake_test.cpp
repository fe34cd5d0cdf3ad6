// Real datagrams over loopback to a running main window: the call line, the
// title, the tray notice, the trim of the list, the sender filter, and the
// in-between write of the history.

#include "logger_fixture.h"

#include "platform/cp932.h"
#include "platform/forms/application.h"
#include "platform/forms/memo.h"
#include "platform/forms/tray_icon.h"
#include "ringdex/texts.h"
#include "support/form_driver.h"
#include "support/refused_write.h"
#include "support/udp_port.h"

#include <optional>
#include <regex>

using logger_testing::HistoryLines;
using logger_testing::LoggerTest;
using logger_testing::SendDatagram;
using testing_support::Sjis;

namespace {

bool IsStamp(const std::string& text, const char* pattern) {
  return std::regex_match(text, std::regex(pattern));
}

TEST_F(LoggerTest, CallShowsInListTitleAndTrayAndIsWrittenToTheHistory) {
  testing_support::WriteBytes(work_dir_ / "teldic.txt", Sjis("09012345678,山田商店\r\n"));
  WriteSettings();
  TForm1& form = StartLogger();

  ReceiveCall("09012345678/5");

  const std::string caller = Sjis("山田商店 090-1234-5678");
  const std::string list_line = ListLines().at(0);
  ASSERT_EQ(list_line.size(), 20 + caller.size());
  EXPECT_TRUE(IsStamp(list_line.substr(0, 20), R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d )")) << list_line;
  EXPECT_EQ(list_line.substr(20), caller);
  EXPECT_TRUE(ListLines().at(1).ends_with(texts::kStartMarker));

  const std::string notice = list_line.substr(11, 5) + " " + caller;
  EXPECT_TRUE(IsStamp(notice.substr(0, 6), R"(\d\d:\d\d )"));
  EXPECT_EQ(application::Title(), notice);
  EXPECT_EQ(form.TrayIcon1->Tip(), notice);
  EXPECT_EQ(form.TrayIcon1->BalloonText(), notice);
  EXPECT_EQ(form.TrayIcon1->BalloonTitle(), texts::kBalloonTitle);

  // Written by the writer thread, without a stop marker: a kill then loses nothing.
  WaitUntilHistoryHoldsTheList();
  EXPECT_EQ(HistoryLines(work_dir_ / "history.txt"), ListLines());
}

// A tray program's standard error is read by nobody: a history write that
// fails is reported once in a balloon and shown in the title (the tray tip
// where there is a tray) until a write succeeds again. Where the refusal
// holds the whole folder, the journal beside the history fails too: its
// status joins the history's, and the history's balloon stands for both.
TEST_F(LoggerTest, FailedHistoryWriteIsReportedOnceAndShownUntilAWriteSucceeds) {
  WriteSettings();
  TForm1& form = StartLogger();
  ReceiveCall("0300000001");
  WaitUntilHistoryHoldsTheList();
  std::string status_text = "Yobelo - " + std::string(texts::kHistoryNotSavedStatus);
  if (testing_support::WritesRefused::RefusesTheWholeFolder()) {
    status_text += " - " + std::string(texts::kJournalNotSavedStatus) + " (" +
                   Sjis(testing_support::WritesRefused::ReasonWords()) + ")";
  }
  // Where the lasting status stands: the tray's tip, else the window's title.
  const auto status = [&] { return TTrayIcon::Available() ? form.TrayIcon1->Tip() : form.Caption(); };

  std::optional<testing_support::WritesRefused> refused(std::in_place, work_dir_ / "history.txt");
  testing::internal::CaptureStderr();
  ReceiveCall("0300000002");
  ASSERT_TRUE(logger_testing::WaitUntil([&] { return status() == status_text; })) << status();
  EXPECT_EQ(form.TrayIcon1->BalloonTitle(), Sjis("履歴を保存できません"));
  EXPECT_EQ(form.TrayIcon1->BalloonText(), Sjis("ファイル history.txt を作成できません。"));

  // Failing on: the next call has its own balloon, and the status stays.
  ReceiveCall("0300000003");
  logger_testing::WaitUntil([] { return false; }, 300);  // the write's outcome comes in
  EXPECT_TRUE(form.TrayIcon1->BalloonText().ends_with("0300000003"));
  EXPECT_EQ(form.TrayIcon1->Tip(), status_text);
  EXPECT_EQ(status(), status_text);
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("History file not written"), std::string::npos) << reported;

  refused.reset();
  ReceiveCall("0300000004");
  // Gone with the first write that succeeds: the tip is the call's again.
  ASSERT_TRUE(logger_testing::WaitUntil([&] {
    return TTrayIcon::Available() ? status().ends_with("0300000004") : status() == "Yobelo";
  })) << status();
  EXPECT_TRUE(form.TrayIcon1->BalloonText().ends_with("0300000004"));
  WaitUntilHistoryHoldsTheList();
  EXPECT_EQ(HistoryLines(work_dir_ / "history.txt"), ListLines());
}

TEST_F(LoggerTest, DatagramWithoutThePhraseLeavesListTitleAndTrayAlone) {
  WriteSettings();
  TForm1& form = StartLogger();
  ReceiveCall("0300000001");
  const std::vector<std::string> before = ListLines();
  const std::string title = application::Title();

  SendDatagram(port_, "<190>detect call at bri1 from 0399999999");  // wrong case
  ReceiveCall("0300000002");

  EXPECT_EQ(ListLines().size(), before.size() + 1);
  EXPECT_NE(application::Title(), title);
  EXPECT_TRUE(application::Title().ends_with("0300000002"));
  EXPECT_TRUE(form.TrayIcon1->Tip().ends_with("0300000002"));
}

struct TrimCase {
  const char* name;
  int lines_before;
  bool call = true;  // else a datagram that is not a call: the trim comes first all the same
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class CallListTrim : public LoggerTest, public ::testing::WithParamInterface<TrimCase> {};

std::string OldLine(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "old %03d", index);
  return text;
}

void WriteOldHistory(const std::filesystem::path& file, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += OldLine(i) + "\r\n";
  testing_support::WriteBytes(file, text);
}

TEST_P(CallListTrim, RemovesOnlyTheLineAtIndexOneHundredAndScrollsToTheTop) {
  const TrimCase& c = GetParam();
  WriteOldHistory(work_dir_ / "history.txt", c.lines_before);
  WriteSettings("[DEBUG]\r\nFLAG=1\r\n");
  TForm1& form = StartLogger();
  form.Show();
  testing_support::ScrollToEnd(*form.Memo1);
  const int bottom = testing_support::FirstVisibleLine(*form.Memo1);

  if (c.call) {
    ReceiveCall("0300000001");
  } else {
    SendDatagram(port_, "<190>Jun 10 14:03:27 PP[01] Rejected at IN(1012) filter");
    const auto after = static_cast<std::size_t>(c.lines_before - 1);
    ASSERT_TRUE(logger_testing::WaitUntil([&] { return ListLines().size() == after; }));
  }

  std::vector<std::string> expected;
  for (int i = 0; i < c.lines_before; ++i) {
    if (i != 100) expected.push_back(OldLine(i));
  }
  std::vector<std::string> lines = ListLines();
  if (c.call) {
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].ends_with("0300000001"));
    lines.erase(lines.begin());
  }
  EXPECT_EQ(lines, expected);
  // The trim brings the top of the list into view; below 100 lines it does not run.
  // The control catches up when the handler is done with the datagram.
  if (c.lines_before >= 100) {
    EXPECT_GT(bottom, 0) << "the list was not scrolled down first";
    EXPECT_TRUE(logger_testing::WaitUntil([&] { return testing_support::FirstVisibleLine(*form.Memo1) == 0; }))
        << "the list stays scrolled down at line " << testing_support::FirstVisibleLine(*form.Memo1);
  }
}

INSTANTIATE_TEST_SUITE_P(LineCounts, CallListTrim,
                         ::testing::Values(TrimCase{"NinetyNine", 99}, TrimCase{"ExactlyOneHundred", 100},
                                           TrimCase{"OneHundredAndOne", 101},
                                           TrimCase{"OneHundredAndFive", 105},
                                           TrimCase{"NotACallOneHundredAndOne", 101, false},
                                           TrimCase{"NotACallOneHundredAndFive", 105, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The handler's buffer is used whole: a phrase in the second half of a
// datagram of the largest size is found.
TEST_F(LoggerTest, CallWhosePhraseLiesBeyondByte1024OfA2048ByteDatagramIsFound) {
  WriteSettings();
  StartLogger();
  std::string datagram = std::string(1500, 'x') + " " + logger_testing::CallDatagram("0311111111") + " ";
  datagram.resize(2048, 'y');
  ASSERT_GT(datagram.find("Detect call"), 1024u);

  SendDatagram(port_, datagram);

  ASSERT_TRUE(logger_testing::WaitUntil([&] { return ListLines().at(0).ends_with("0311111111"); }))
      << ListLines().at(0);
}

TEST_F(LoggerTest, DatagramFromASenderNotAllowedLeavesNoTraceNotEvenTheTrim) {
  if (!testing_support::OtherLoopbackSendersArrive()) GTEST_SKIP() << "this system cannot send as another sender";
  WriteOldHistory(work_dir_ / "history.txt", 101);
  WriteSettings("ALLOWFROM=127.0.0.2\r\n[DEBUG]\r\nFLAG=1\r\n");
  StartLogger();
  const std::string title = application::Title();

  testing::internal::CaptureStderr();
  SendDatagram(port_, logger_testing::CallDatagram("0311111111"));
  // Loopback keeps the order: once the allowed call is in, the other was handled.
  SendDatagram(port_, logger_testing::CallDatagram("0322222222"), "127.0.0.2");
  ASSERT_TRUE(logger_testing::WaitUntil([&] { return ListLines().at(0).ends_with("0322222222"); }));
  testing::internal::GetCapturedStderr();

  const std::vector<std::string> lines = ListLines();
  ASSERT_EQ(lines.size(), 101u);  // one trim for the one call, none for the dropped datagram
  EXPECT_EQ(lines[100], OldLine(99));
  for (const std::string& line : lines) EXPECT_FALSE(line.ends_with("0311111111"));
}

// The list's control shows each change once the handler is done with the
// datagram, whatever kind it was: a batch of changes left open on any path
// would keep every later call from the control, and scrolling would show
// nothing new.
TEST_F(LoggerTest, ListControlShowsTheListAfterEveryKindOfDatagram) {
  WriteOldHistory(work_dir_ / "history.txt", 101);
  WriteSettings("ALLOWFROM=127.0.0.1\r\n[DEBUG]\r\nFLAG=1\r\n");
  TForm1& form = StartLogger();
  form.Show();
  const auto shown_as_listed = [&] {
    std::vector<std::string> listed;
    for (const std::string& line : ListLines()) listed.push_back(cp932::ToUtf8(line));
    return testing_support::ShownLines(*form.Memo1) == listed;
  };
  ASSERT_TRUE(shown_as_listed()) << "the loaded history is not shown";

  SendDatagram(port_, "<190>rtx1000: [ISDN] Disconnect bri1");  // no call: the trim alone
  ReceiveCall("0311111111");
  EXPECT_TRUE(shown_as_listed()) << "after a datagram that is no call and a call";

  ReceiveCall("0322222222");
  EXPECT_TRUE(shown_as_listed()) << "after a second call";
  EXPECT_EQ(testing_support::ShownLines(*form.Memo1).at(0), cp932::ToUtf8(ListLines().at(0)));

  if (testing_support::OtherLoopbackSendersArrive()) {
    testing::internal::CaptureStderr();
    SendDatagram(port_, logger_testing::CallDatagram("0333333333"), "127.0.0.2");  // refused
    ReceiveCall("0344444444");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shown_as_listed()) << "after a refused sender's call";
  }
}

// A refused call is not recorded, but reported: standard error names the sender
// and the key, and the user sees a balloon, once per sender and run. Other
// refused datagrams get one line on standard error per sender.
TEST_F(LoggerTest, RefusedSenderIsReportedOncePerSenderAndTheUserShownOnlyItsCalls) {
  if (!testing_support::OtherLoopbackSendersArrive()) GTEST_SKIP() << "this system cannot send as another sender";
  WriteSettings("ALLOWFROM=127.0.0.2\r\n");
  TForm1& form = StartLogger();
  const auto allowed_call = [&](std::string_view number) {
    SendDatagram(port_, logger_testing::CallDatagram(number), "127.0.0.2");
    ASSERT_TRUE(logger_testing::WaitUntil([&] { return ListLines().at(0).ends_with(number); }));
  };
  testing::internal::CaptureStderr();
  SendDatagram(port_, "<190>PP[01] Rejected at IN(1012) filter");
  SendDatagram(port_, "<190>PP[01] Rejected at IN(1013) filter");
  allowed_call("0322222222");
  EXPECT_TRUE(form.TrayIcon1->BalloonText().ends_with("0322222222")) << "shown a datagram that is no call";
  SendDatagram(port_, logger_testing::CallDatagram("0311111111"));
  SendDatagram(port_, logger_testing::CallDatagram("0311111112"));
  // The user's notice after the sender's first call; the second one is shown to nobody.
  ASSERT_TRUE(logger_testing::WaitUntil(
      [&] { return form.TrayIcon1->BalloonTitle() == Sjis("着信を記録できません"); }));
  EXPECT_EQ(form.TrayIcon1->BalloonText(),
            Sjis("送信元 127.0.0.1 からの着信は記録されませんでした。記録するには ringdex.ini の "
                 "ALLOWFROM にこのアドレスを加えてください。"));
  allowed_call("0333333333");
  const std::string reported = testing::internal::GetCapturedStderr();

  for (const std::string& line : ListLines()) {
    EXPECT_FALSE(line.ends_with("0311111111") || line.ends_with("0311111112")) << line;
  }
  const auto count = [&](const std::string& needle) {
    int n = 0;
    for (std::size_t at = 0; (at = reported.find(needle, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count("\n"), 2) << reported;
  EXPECT_EQ(count("Datagrams from 127.0.0.1 ignored"), 1) << reported;
  EXPECT_EQ(count("Call from 127.0.0.1 not recorded"), 1) << reported;
  EXPECT_EQ(count("ALLOWFROM"), 2) << reported;
}

// An entry that cannot be read is reported once at start, naming it; the
// readable entries still apply.
TEST_F(LoggerTest, UnreadableAllowFromEntryIsReportedAtStartAndTheOthersStillApply) {
  WriteSettings("ALLOWFROM=127.0.0.1, router.local, 10.0.0.0/33\r\n");
  testing::internal::CaptureStderr();
  TForm1& form = StartLogger();
  const std::string reported = testing::internal::GetCapturedStderr();

  EXPECT_NE(reported.find("\"router.local\""), std::string::npos) << reported;
  EXPECT_NE(reported.find("\"10.0.0.0/33\""), std::string::npos) << reported;
  EXPECT_EQ(form.TrayIcon1->BalloonTitle(), Sjis("設定の誤り"));
  EXPECT_EQ(form.TrayIcon1->BalloonText(),
            Sjis("ringdex.ini の ALLOWFROM の「router.local」「10.0.0.0/33」は読めないため使われません。"));
  ReceiveCall("0300000001");
  EXPECT_TRUE(ListLines().at(0).ends_with("0300000001"));
}

// Datagrams dropped by the receiver's full queue are reported on standard error
// and by a status in the window's title that later calls leave standing; the
// tray tip carries it too until the next call.
TEST_F(LoggerTest, DroppedDatagramsAreReportedOnStandardErrorAndByALastingStatusInTheTitle) {
  WriteSettings();
  TForm1& form = StartLogger();
  ASSERT_TRUE(form.NMUDP1->OnDatagramsDropped) << "the logger does not listen for drops";
  testing::internal::CaptureStderr();
  form.NMUDP1->OnDatagramsDropped(5);
  form.NMUDP1->OnDatagramsDropped(1234);
  const std::string reported = testing::internal::GetCapturedStderr();

  EXPECT_NE(reported.find("Datagrams dropped: 5 "), std::string::npos) << reported;
  EXPECT_NE(reported.find("Datagrams dropped: 1234 "), std::string::npos) << reported;
  const std::string status = Sjis("Yobelo - 処理が追いつかず受信データ 1234 件を破棄しました");
  EXPECT_EQ(form.Caption(), status);
  if (TTrayIcon::Available()) {
    EXPECT_EQ(form.TrayIcon1->Tip(), status);
  }
  ReceiveCall("0300000001");
  EXPECT_EQ(form.Caption(), status);
  EXPECT_TRUE(ListLines().at(0).ends_with("0300000001"));
}

// An ALLOWFROM left with its separators only (the entries deleted by hand)
// names no sender: the logger records calls from the default networks, and
// nothing is reported at start.
TEST_F(LoggerTest, AllowFromOfSeparatorsOnlyRecordsLoopbackCallsLikeAnEmptyOne) {
  WriteSettings("ALLOWFROM= , ,,\r\n");
  testing::internal::CaptureStderr();
  TForm1& form = StartLogger();
  ReceiveCall("0300000001");
  const std::string reported = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(ListLines().at(0).ends_with("0300000001"));
  EXPECT_EQ(reported.find("ALLOWFROM"), std::string::npos) << reported;
  EXPECT_EQ(form.TrayIcon1->BalloonTitle(), texts::kBalloonTitle);
}

}  // namespace
