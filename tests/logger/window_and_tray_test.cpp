// Showing and hiding the list, the tray icon's mouse messages, and the desktop
// without a notification area (the offscreen platform has none).

#include "logger_fixture.h"

#include <algorithm>

#include "platform/forms/menu.h"
#include "platform/forms/tray_icon.h"
#include "support/qt_widget.h"

#include <QMenu>
#include <QSystemTrayIcon>

using logger_testing::LoggerTest;

namespace {

// The tray's pop-up menu as Qt shows it.
QMenu& PopUp(const TForm1& form) { return *form.PopupMenu1->GetImpl()->menu; }

// Starts the logger for each test and feeds tray messages straight into the form's Dispatch, so
// the reaction to the mouse can be tested on a desktop that has no notification area.
class TrayMessages : public LoggerTest {
 protected:
  void SetUp() override {
    WriteSettings();
    StartLogger();
  }
  void SendTrayMessage(int mouse_message, TPoint cursor = {}) {
    TMessage message{wm::kTrayIcon, TTrayIcon::kIdentifier, mouse_message, cursor, 0};
    form_->Dispatch(message);
    // Every tray message must come back with the result 0, whether or not the form acts on it.
    EXPECT_EQ(message.Result, 0);
  }
};

TEST_F(TrayMessages, IconIsAddedAtStartWithTheProductTitle) {
  EXPECT_TRUE(form_->TrayIcon1->IsAdded());
  EXPECT_EQ(form_->TrayIcon1->Tip(), "Yobelo");
}

TEST_F(TrayMessages, LeftButtonShowsTheWindowAndRightButtonOpensThePopUpWhereItWentDown) {
  // The window starts hidden; without this check the next one could pass with the click doing
  // nothing.
  ASSERT_FALSE(form_->Visible());
  SendTrayMessage(wm::kLeftButtonDown);
  EXPECT_TRUE(form_->Visible());

  SendTrayMessage(wm::kRightButtonDown, {120, 90});
  ASSERT_TRUE(PopUp(*form_).isVisible());
  EXPECT_EQ(PopUp(*form_).pos(), QPoint(120, 90));
  // An open pop-up takes the mouse and keyboard for itself, so it is closed before the test ends.
  PopUp(*form_).close();
}

TEST_F(TrayMessages, OtherMouseMessagesChangeNothing) {
  for (int mouse_message : {512, 514, 515, 517, 519}) {  // move, releases, double click, middle
    SCOPED_TRACE(mouse_message);
    SendTrayMessage(mouse_message, {10, 10});
    // The window is not reset between rounds, so one that had been shown would go on failing in
    // the rounds after it.
    EXPECT_FALSE(form_->Visible());
    EXPECT_FALSE(PopUp(*form_).isVisible());
  }
}

TEST_F(TrayMessages, ToolkitClicksOnTheIconBecomeTheTwoMouseMessages) {
  // Calls the handler of the icon's clicks directly, as no real icon can be clicked here. Trigger
  // has to act like the left button and Context like the right.
  form_->TrayIcon1->GetImpl()->Activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(form_->Visible());
  form_->TrayIcon1->GetImpl()->Activated(QSystemTrayIcon::Context);
  EXPECT_TRUE(PopUp(*form_).isVisible());
  PopUp(*form_).close();
}

TEST_F(TrayMessages, PopUpItemsShowTheListAndEndTheProgram) {
  form_->N11->Click();
  EXPECT_TRUE(form_->Visible());
  form_->N11->Click();  // visible already: nothing happens
  EXPECT_TRUE(form_->Visible());
  form_->N13->Click();
  EXPECT_EQ(end_requests_, 1);
}

TEST_F(LoggerTest, WithoutANotificationAreaTheListIsMinimisedAndThePopUpItemsAreOnTheMenuBar) {
  if (TTrayIcon::Available()) GTEST_SKIP() << "this desktop has a notification area";
  WriteSettings();
  TForm1& form = StartLogger();
  // The list must be on screen first, so that the hiding below has something to minimise.
  form.Show();

  const std::vector<TMenuItem*>& bar = form.MainMenu1->Items().Items();
  // Both items are dereferenced further down, so a null one has to stop the test here.
  ASSERT_NE(form.BarShowItem(), nullptr);
  ASSERT_NE(form.BarEndItem(), nullptr);
  EXPECT_NE(std::find(bar.begin(), bar.end(), form.BarShowItem()), bar.end());
  EXPECT_NE(std::find(bar.begin(), bar.end(), form.BarEndItem()), bar.end());
  EXPECT_EQ(form.BarShowItem()->Caption(), form.N11->Caption());
  EXPECT_EQ(form.BarEndItem()->Caption(), form.N13->Caption());
  // The taskbar button is then the way back to the window.
  EXPECT_FALSE(testing_support::QtWidget(&form)->windowFlags().testFlag(Qt::Tool));

  // With no icon to bring the window back, the item that hides the list minimises it instead.
  form.N8->Click();
  EXPECT_TRUE(form.IsMinimized());
  form.BarShowItem()->Click();
  EXPECT_FALSE(form.IsMinimized());
  EXPECT_TRUE(form.Visible());
}

}  // namespace
