// Showing and hiding the list, the tray icon's mouse messages, and the desktop
// without a notification area (the offscreen platform has none).

#include "logger_fixture.h"

#include "platform/tray_icon.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>

using logger_testing::LoggerTest;

namespace {

class TrayMessages : public LoggerTest {
 protected:
  void SetUp() override {
    WriteSettings();
    StartLogger();
  }
  void SendTrayMessage(int mouse_message, QPoint cursor = {}) {
    TForm1::TMessage message{TForm1::WM_TRAYICON, mouse_message, cursor, 0};
    form_->Dispatch(message);
    EXPECT_EQ(message.Result, 0);
  }
};

TEST_F(TrayMessages, IconIsAddedAtStartWithTheProductTitle) {
  EXPECT_TRUE(form_->TrayIcon1->IsAdded());
  EXPECT_EQ(form_->TrayIcon1->Tip(), "Yobelo");
}

TEST_F(TrayMessages, LeftButtonShowsTheWindowAndRightButtonOpensThePopUpWhereItWentDown) {
  ASSERT_FALSE(form_->isVisible());
  SendTrayMessage(TrayIcon::kLeftButtonDown);
  EXPECT_TRUE(form_->isVisible());

  SendTrayMessage(TrayIcon::kRightButtonDown, QPoint(120, 90));
  ASSERT_TRUE(form_->PopupMenu1->isVisible());
  EXPECT_EQ(form_->PopupMenu1->pos(), QPoint(120, 90));
  form_->PopupMenu1->close();
}

TEST_F(TrayMessages, OtherMouseMessagesChangeNothing) {
  for (int mouse_message : {512, 514, 515, 517, 519}) {  // move, releases, double click, middle
    SCOPED_TRACE(mouse_message);
    SendTrayMessage(mouse_message, QPoint(10, 10));
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(form_->PopupMenu1->isVisible());
  }
}

TEST_F(TrayMessages, ToolkitClicksOnTheIconBecomeTheTwoMouseMessages) {
  form_->TrayIcon1->SimulateToolkitActivation(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(form_->isVisible());
  form_->TrayIcon1->SimulateToolkitActivation(QSystemTrayIcon::Context);
  EXPECT_TRUE(form_->PopupMenu1->isVisible());
  form_->PopupMenu1->close();
}

TEST_F(TrayMessages, PopUpItemsShowTheListAndEndTheProgram) {
  form_->N11->trigger();
  EXPECT_TRUE(form_->isVisible());
  form_->N11->trigger();  // visible already: nothing happens
  EXPECT_TRUE(form_->isVisible());
  form_->N13->trigger();
  EXPECT_EQ(end_requests_, 1);
}

TEST_F(LoggerTest, WithoutANotificationAreaTheListIsMinimisedAndThePopUpItemsAreOnTheMenuBar) {
  if (TrayIcon::Available()) GTEST_SKIP() << "this desktop has a notification area";
  WriteSettings();
  TForm1& form = StartLogger();
  form.show();

  const QList<QAction*> bar = form.MainMenu1->actions();
  EXPECT_TRUE(bar.contains(form.N11));
  EXPECT_TRUE(bar.contains(form.N13));
  // The taskbar button is then the way back to the window.
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::Tool));

  form.N8->trigger();
  EXPECT_TRUE(form.isMinimized());
  form.N11->trigger();
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
