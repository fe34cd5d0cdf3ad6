// The orderly end: history first, then the window bounds and the option,
// then the tray icon; a failing step stops the sequence and the logger runs on.

#include "logger_fixture.h"

#include "common/ini_file.h"
#include "platform/forms/application.h"
#include "platform/cp932.h"
#include "platform/forms/memo.h"
#include "platform/forms/tray_icon.h"
#include "ringdex/texts.h"
#include "support/refused_write.h"

using logger_testing::HistoryLines;
using logger_testing::OrderlyEnd;
using testing_support::Sjis;

namespace {

// What the box and the log say when the system refuses the history's write.
std::string HistoryNotWritten() {
  return std::string("ファイル history.txt を作成できません (") + testing_support::WritesRefused::ReasonWords() + ").";
}

TEST_F(OrderlyEnd, ExitCommandSavesHistoryThenBoundsAndOptionThenRemovesTheIconAndEnds) {
  TForm1& form = StartWithOneCall();
  form.N7->Click();  // off: the option written is the check mark at the end

  form.N13->Click();

  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(end_requests_, 1);
  EXPECT_FALSE(form.TrayIcon1->IsAdded());
  const std::vector<std::string> history = HistoryLines(HistoryFile());
  ASSERT_EQ(history.size(), 3u);
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker));
  EXPECT_TRUE(history[1].ends_with("0300000001"));
  EXPECT_TRUE(history[2].ends_with(texts::kStartMarker));
  EXPECT_EQ(history, ListLines());
  EXPECT_EQ(SettingsText(), "[SYSTEM]\r\nSERVERPORT=" + std::to_string(port_) +
                                "\r\n[DIC]\r\nDIR=/srv/master\r\nAUTOCPY=0\r\n"
                                "[POS]\r\nT=20\r\nL=10\r\nH=300\r\nW=480\r\n");
}

TEST_F(OrderlyEnd, WindowPutAwayByTheHideItemKeepsItsBoundsForTheEnd) {
  TForm1& form = StartWithOneCall();
  form.Show();
  // Once shown, the window system's frame is inside the stored outer bounds.
  ASSERT_TRUE(logger_testing::WaitUntil([&] { return form.Bounds() == TRect{10, 20, 480, 300}; }))
      << form.Bounds().Left << "," << form.Bounds().Top << " "
      << form.Bounds().Width << "x" << form.Bounds().Height;
  form.N8->Click();
  form.N13->Click();
  const settings::IniFile file(SettingsPath());
  EXPECT_EQ(file.ReadInteger("POS", "T", -1), 20);
  EXPECT_EQ(file.ReadInteger("POS", "L", -1), 10);
  EXPECT_EQ(file.ReadInteger("POS", "H", -1), 300);
  EXPECT_EQ(file.ReadInteger("POS", "W", -1), 480);
}

TEST_F(OrderlyEnd, UnwritableHistoryIsReportedAndTheLoggerRunsOnUntilASecondTrySucceeds) {
  TForm1& form = StartWithOneCall();
  const std::string settings_before = SettingsText();
  application::SetTitle("after a call");
  testing_support::WritesRefused refused(HistoryFile());

  form.N13->Click();

  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Sjis(HistoryNotWritten()));
  EXPECT_EQ(boxes_[0].caption, "after a call");
  EXPECT_EQ(boxes_[0].icon, message_box::Icon::Error);
  EXPECT_EQ(end_requests_, 0);
  EXPECT_TRUE(form.TrayIcon1->IsAdded());
  EXPECT_EQ(SettingsText(), settings_before);  // the sequence stopped before the settings
  EXPECT_TRUE(ListLines().at(0).ends_with(texts::kStopMarker));

  // Still receiving calls.
  ReceiveCall("0300000002");

  refused.Release();
  form.N7->Click();  // off, so the settings written show the second try
  form.N13->Click();

  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(end_requests_, 1);
  const std::vector<std::string> history = HistoryLines(HistoryFile());
  ASSERT_EQ(history.size(), 5u);
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker));
  EXPECT_TRUE(history[1].ends_with("0300000002"));
  EXPECT_TRUE(history[2].ends_with(texts::kStopMarker));
  EXPECT_TRUE(history[3].ends_with("0300000001"));
  EXPECT_EQ(settings::IniFile(SettingsPath()).ReadInteger("DIC", "AUTOCPY", -1), 0);
}

// The exit command is no trap: after a save that failed, the next exit
// command whose save fails too asks whether to end without saving.
struct SecondExitCase {
  const char* name;
  bool answer_yes;
};

void PrintTo(const SecondExitCase& c, std::ostream* os) { *os << c.name; }

class SecondExitThatCannotSave : public OrderlyEnd,
                                 public ::testing::WithParamInterface<SecondExitCase> {};

TEST_P(SecondExitThatCannotSave, AsksAndEndsOnlyOnYes) {
  TForm1& form = StartWithOneCall();
  const std::string settings_before = SettingsText();
  application::SetTitle("after a call");
  testing_support::WritesRefused refused(HistoryFile());
  form.N13->Click();
  ASSERT_EQ(boxes_.size(), 1u);
  ASSERT_FALSE(boxes_[0].question);
  answer_yes_ = GetParam().answer_yes;

  testing::internal::CaptureStderr();
  form.N13->Click();
  testing::internal::GetCapturedStderr();

  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_TRUE(boxes_[1].question);
  EXPECT_EQ(boxes_[1].icon, message_box::Icon::Question);
  EXPECT_EQ(boxes_[1].caption, "after a call");
  EXPECT_EQ(boxes_[1].text, Sjis(HistoryNotWritten() + "\n保存せずに終了しますか？"));
  EXPECT_EQ(end_requests_, GetParam().answer_yes ? 1 : 0);
  EXPECT_EQ(form.TrayIcon1->IsAdded(), !GetParam().answer_yes);
  EXPECT_EQ(SettingsText(), settings_before);
  refused.Release();
  // The file holds the list as the call's own write left it.
  EXPECT_TRUE(HistoryLines(HistoryFile()).at(0).ends_with("0300000001")) << HistoryLines(HistoryFile()).at(0);
  if (!GetParam().answer_yes) {
    ReceiveCall("0300000002");  // still running
    form.N13->Click();  // and a save that succeeds now ends without a question
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(end_requests_, 1);
    EXPECT_TRUE(HistoryLines(HistoryFile()).at(0).ends_with(texts::kStopMarker));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answer, SecondExitThatCannotSave,
    ::testing::Values(SecondExitCase{"YesEndsWithoutSaving", true},
                      SecondExitCase{"NoKeepsTheLoggerRunning", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderlyEnd, UnwritableSettingsAreReportedAfterTheHistoryWasWritten) {
  TForm1& form = StartWithOneCall();
  const testing_support::WritesRefused refused(SettingsPath());

  form.N13->Click();

  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, cp932::FromPath(SettingsPath()) + Sjis(" に書き込めません (") +
                                Sjis(testing_support::WritesRefused::ReasonWords()) + ").");
  EXPECT_EQ(end_requests_, 0);
  EXPECT_TRUE(form.TrayIcon1->IsAdded());
  EXPECT_TRUE(HistoryLines(HistoryFile()).at(0).ends_with(texts::kStopMarker));
}

TEST_F(OrderlyEnd, EndOfSessionSavesEverythingAndAgreesToEnd) {
  TForm1& form = StartWithOneCall();
  TMessage message{wm::kQueryEndSession, 0, 0, {}, 0};

  form.Dispatch(message);

  EXPECT_EQ(message.Result, 1);
  EXPECT_EQ(end_requests_, 1);
  EXPECT_FALSE(form.TrayIcon1->IsAdded());
  EXPECT_TRUE(HistoryLines(HistoryFile()).at(0).ends_with(texts::kStopMarker));
  EXPECT_EQ(settings::IniFile(SettingsPath()).ReadInteger("DIC", "AUTOCPY", -1), 1);
}

TEST_F(OrderlyEnd, EndOfSessionThatCannotSaveRefusesAndTheLoggerRunsOn) {
  TForm1& form = StartWithOneCall();
  const testing_support::WritesRefused refused(HistoryFile());
  TMessage message{wm::kQueryEndSession, 0, 0, {}, 0};

  testing::internal::CaptureStderr();
  form.Dispatch(message);
  const std::string reported = testing::internal::GetCapturedStderr();

  EXPECT_EQ(message.Result, 0);
  EXPECT_EQ(end_requests_, 0);
  EXPECT_TRUE(form.TrayIcon1->IsAdded());
  EXPECT_NE(reported.find(HistoryNotWritten()), std::string::npos) << reported;
  // In a box too where someone can close it; without a display standard
  // error alone.
  ASSERT_EQ(boxes_.size(), application::HasDisplay() ? 1u : 0u);
  if (!boxes_.empty()) {
    EXPECT_EQ(boxes_[0].text, Sjis(HistoryNotWritten()));
  }
}

TEST_F(OrderlyEnd, CloseRequestPutsTheListAwayLikeTheHideItemAndEndsNothing) {
  TForm1& form = StartWithOneCall();
  form.Show();
  const std::string settings_before = SettingsText();

  form.Close();  // what the window manager's close button and Alt+F4 send

  EXPECT_EQ(end_requests_, 0);
  // This desktop has no notification area: minimised, reachable by its
  // taskbar button; with one, hidden in the tray.
  EXPECT_TRUE(TTrayIcon::Available() ? !form.Visible() : form.IsMinimized());
  EXPECT_TRUE(form.TrayIcon1->IsAdded());
  EXPECT_EQ(SettingsText(), settings_before);
  ReceiveCall("0300000002");  // still receiving

  // The exit command still saves and ends.
  form.N13->Click();
  EXPECT_EQ(end_requests_, 1);
  EXPECT_TRUE(HistoryLines(HistoryFile()).at(0).ends_with(texts::kStopMarker));
}

// Qt's commitDataRequest comes before the end of the session and for a plain
// session save alike: the program saves and goes on running.
TEST_F(OrderlyEnd, SessionSaveWritesTheListAndTheSettingsAndTheLoggerRunsOn) {
  TForm1& form = StartWithOneCall();
  form.N7->Click();  // off
  bool asked = false;

  EXPECT_TRUE(form.CommitData([&] { return asked = true; }));

  EXPECT_FALSE(asked);  // nothing to report
  EXPECT_EQ(end_requests_, 0);
  EXPECT_TRUE(form.TrayIcon1->IsAdded());
  const std::vector<std::string> history = HistoryLines(HistoryFile());
  EXPECT_EQ(history, ListLines());
  EXPECT_TRUE(history.at(0).ends_with("0300000001"));  // no stop marker
  const settings::IniFile file(SettingsPath());
  EXPECT_EQ(file.ReadInteger("DIC", "AUTOCPY", -1), 0);
  EXPECT_EQ(file.ReadInteger("POS", "W", -1), 480);
  ReceiveCall("0300000002");
}

struct FailedSaveCase {
  const char* name;
  bool interaction_allowed;
  bool session_goes_on;  // CommitData's answer
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class SessionSaveThatFails : public OrderlyEnd,
                             public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(SessionSaveThatFails, CancelsTheEndOnlyWhenTheUserCouldBeShown) {
  TForm1& form = StartWithOneCall();
  const testing_support::WritesRefused refused(HistoryFile());

  testing::internal::CaptureStderr();
  const bool go_on = form.CommitData([&] { return GetParam().interaction_allowed; });
  const std::string reported = testing::internal::GetCapturedStderr();

  EXPECT_EQ(go_on, GetParam().session_goes_on);
  EXPECT_NE(reported.find(HistoryNotWritten()), std::string::npos) << reported;
  EXPECT_EQ(boxes_.size(), GetParam().interaction_allowed ? 1u : 0u);
  EXPECT_EQ(end_requests_, 0);
  EXPECT_TRUE(form.TrayIcon1->IsAdded());
}

INSTANTIATE_TEST_SUITE_P(
    Interaction, SessionSaveThatFails,
    ::testing::Values(FailedSaveCase{"AllowedShowsAndCancels", true, false},
                      FailedSaveCase{"RefusedGoesOnAndReportsOnStandardError", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
