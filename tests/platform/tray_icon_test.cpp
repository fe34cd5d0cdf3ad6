/*
 * Drives a tray icon owned by a test form, in two directions. An activation, given to the icon's
 * Activated or emitted as the Qt signal, travels through the owner's Dispatch to the OnMessage
 * handler that the test installed, and the test checks what arrived or what became of an
 * exception. Texts go the other way: Add and Modify store them, and the tests read them back from
 * the tray object and, for the tip, from the Qt icon's tooltip.
 */
#include "platform/forms/tray_icon.h"

#include "support/box_recorder.h"
#include "platform/forms/form.h"
#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"
#include "support/temp_dir.h"

#include <QCursor>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

using testing_support::Sjis;

namespace {

// The owner of a tray icon: the icon's messages reach its message map.
class TrayOwner : public TForm {
 public:
  TrayOwner() : TForm(TBorderStyle::SizeableNoIcons), tray(new TTrayIcon(this)) {}
  // Nothing is passed on to TForm::Dispatch, and a message that comes while no handler is set is
  // dropped, so tests that are only about texts need not install one.
  void Dispatch(TMessage& message) override {
    if (OnMessage) OnMessage(message);
  }
  TTrayIcon* tray;
  std::function<void(TMessage&)> OnMessage;
  QSystemTrayIcon& Icon() const { return *tray->GetImpl()->icon; }
};

// Values copied out of a TMessage, so that they can be checked after the handler has returned.
struct Received {
  int message;
  QPoint cursor;
};

struct ActivationCase {
  const char* name;
  QSystemTrayIcon::ActivationReason reason;
  // The LParam expected in the message; empty when the activation must send none.
  std::optional<int> message;
  // Test names in listings show the case, not its bytes.
  friend void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }
};

class TrayActivation : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(TrayActivation, BecomesTheMouseMessageOfTheButtonOrNothing) {
  TrayOwner form;
  std::vector<Received> received;
  form.OnMessage = [&](TMessage& message) {
    EXPECT_EQ(message.Msg, wm::kTrayIcon);
    EXPECT_EQ(message.WParam, TTrayIcon::kIdentifier);
    received.push_back({static_cast<int>(message.LParam), QPoint(message.Cursor.X, message.Cursor.Y)});
  };
  form.tray->GetImpl()->Activated(GetParam().reason);

  if (!GetParam().message) {
    EXPECT_TRUE(received.empty());
    return;
  }
  // Stops the test here on a wrong count, since the lines below read the first element.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, *GetParam().message);
  // Compared with the pointer's present place, so the pointer must stay still between the
  // activation and this check.
  EXPECT_EQ(received[0].cursor, QCursor::pos());
}

// Trigger must arrive as 513 and Context as 516; the other reasons must leave the list empty.
INSTANTIATE_TEST_SUITE_P(
    Reasons, TrayActivation,
    ::testing::Values(ActivationCase{"LeftPress", QSystemTrayIcon::Trigger, 513},
                      ActivationCase{"RightPress", QSystemTrayIcon::Context, 516},
                      ActivationCase{"DoubleClick", QSystemTrayIcon::DoubleClick, std::nullopt},
                      ActivationCase{"MiddleClick", QSystemTrayIcon::MiddleClick, std::nullopt},
                      ActivationCase{"Unknown", QSystemTrayIcon::Unknown, std::nullopt}),
    [](const ::testing::TestParamInfo<ActivationCase>& info) { return std::string(info.param.name); });

TEST(TrayIcon, ToolkitActivationSignalReachesTheHandler) {
  TrayOwner form;
  std::vector<int> messages;
  form.OnMessage = [&](TMessage& message) { messages.push_back(static_cast<int>(message.LParam)); };
  QSystemTrayIcon* icon = &form.Icon();
  // Emitting the signal instead of calling Activated also covers the connection between the Qt
  // icon and its handler.
  emit icon->activated(QSystemTrayIcon::Context);
  emit icon->activated(QSystemTrayIcon::Trigger);
  EXPECT_EQ(messages, (std::vector<int>{516, 513}));
  // Qt opens a context menu by itself when one is set; here the right press has to reach the form
  // as a message.
  EXPECT_EQ(icon->contextMenu(), nullptr);
}

TEST(TrayIcon, ErrorOfTheHandlerIsReportedNotThrownIntoTheToolkit) {
  // Has to exist before the activation, because the error is expected as a message box.
  BoxRecorder recorder;
  TrayOwner form;
  form.OnMessage = [](TMessage&) { throw std::runtime_error("menu failed"); };
  EXPECT_NO_THROW(form.tray->GetImpl()->Activated(QSystemTrayIcon::Context));
  ASSERT_EQ(recorder.boxes.size(), 1u);
  // The box shows the exception's text with a full stop added.
  EXPECT_EQ(recorder.boxes[0].text, "menu failed.");
}

TEST(TrayIcon, AddShowsTheIconWithItsTipAndRemoveHidesIt) {
  TrayOwner form;
  TTrayIcon& tray = *form.tray;
  tray.Add("Yobelo");
  QSystemTrayIcon* icon = &form.Icon();
  EXPECT_TRUE(tray.IsAdded());
  EXPECT_EQ(tray.Tip(), "Yobelo");
  EXPECT_EQ(icon->toolTip(), "Yobelo");
  EXPECT_FALSE(icon->icon().isNull());
  tray.Remove();
  EXPECT_FALSE(tray.IsAdded());
}

// Texts are cut to the sizes of the old notification-area record without ever
// splitting a two-byte character: "着" is two bytes.
struct CutCase {
  const char* name;
  std::size_t ascii_before;  // ASCII bytes before a two-byte character
  // Also selects which of the three texts the test reads back.
  std::size_t limit;
  std::size_t expected;      // bytes kept
  friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

class TrayTextCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TrayTextCut, KeepsWholeCharactersWithinTheLimit) {
  // The tail is two characters of two bytes each. After 126 ASCII bytes the first would take bytes
  // 127 and 128, so a limit of 127 keeps 126; after 125 it ends exactly at 127 and stays, while
  // the second is dropped. After 10, all 14 bytes fit.
  const std::string text = std::string(GetParam().ascii_before, 'x') + Sjis("着信");
  const std::string expected = text.substr(0, GetParam().expected);
  TrayOwner form;
  TTrayIcon& tray = *form.tray;
  tray.Add("Yobelo");
  // One text goes into all three places, each cut to its own limit.
  tray.Modify(text, text, text);
  const std::string& kept = GetParam().limit == TTrayIcon::kTipBytes          ? tray.Tip()
                            : GetParam().limit == TTrayIcon::kBalloonTextBytes ? tray.BalloonText()
                                                                               : tray.BalloonTitle();
  EXPECT_EQ(kept, expected);
  if (GetParam().limit == TTrayIcon::kTipBytes) {
    EXPECT_EQ(form.Icon().toolTip(), ToQString(expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TrayTextCut,
    ::testing::Values(CutCase{"TipCharacterAcrossTheLimit", 126, 127, 126},
                      CutCase{"TipCharacterEndingAtTheLimit", 125, 127, 127},
                      CutCase{"TipShort", 10, 127, 14},
                      CutCase{"BalloonTextCharacterAcrossTheLimit", 254, 255, 254},
                      CutCase{"BalloonTextCharacterEndingAtTheLimit", 253, 255, 255},
                      CutCase{"BalloonTitleCharacterAcrossTheLimit", 62, 63, 62},
                      CutCase{"BalloonTitleCharacterEndingAtTheLimit", 61, 63, 63}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(TrayIcon, KeepsTheBalloonTextsWhenNoIconIsShown) {
  TrayOwner form;
  TTrayIcon& tray = *form.tray;
  // Add was not called, yet the texts must be stored; the third argument is the balloon's title.
  tray.Modify(Sjis("12:00 山田"), Sjis("12:00 山田"), Sjis("着信"));
  EXPECT_EQ(tray.BalloonTitle(), Sjis("着信"));
  EXPECT_EQ(tray.BalloonText(), Sjis("12:00 山田"));
  EXPECT_EQ(tray.Tip(), Sjis("12:00 山田"));
}

}  // namespace
